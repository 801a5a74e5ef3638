#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace qvl::platform {

FolderLock::FolderLock(const Path& folder) : handle_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  constexpr int kPauseMilliseconds = 10;
  for (int waited = 0; waited < kLongestWaitMilliseconds; waited += kPauseMilliseconds) {
    if (flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMilliseconds));
  }
}

FolderLock::~FolderLock() {
  if (handle_ < 0) return;
  // Closing is not enough when the host has forked meanwhile.
  flock(static_cast<int>(handle_), LOCK_UN);
  close(static_cast<int>(handle_));
}

}  // namespace qvl::platform
