#pragma once

#include <cstdint>

#include "platform/file_system.h"

namespace qvl::platform {

// Makes the user's processes take turns at a folder. It leaves no file, and ends with a process that is killed. One
// that hangs must not stop the others, so the wait is limited, and the caller goes ahead whether or not it had its
// turn. Belongs to the thread that made it.
class FolderLock {
 public:
  explicit FolderLock(const Path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  static constexpr int kLongestWaitMilliseconds = 10'000;

  intptr_t handle_;
};

}  // namespace qvl::platform
