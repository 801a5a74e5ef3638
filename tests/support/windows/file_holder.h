// Another program that opens a file for a while without letting it be deleted or renamed, as a virus scanner, an
// indexer or a backup program does right after the file is written. It holds the file from a thread of its own.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/file_system.h"

namespace qvl::test {

class FileHolder {
 public:
  using Milliseconds = std::chrono::milliseconds;

  // Returns once the file is open, or could not be opened. Without a time it is held until Release.
  FileHolder(const std::string& path, std::optional<Milliseconds> time)
      : thread_([this, path, time] { Hold(path, time); }) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return opened_.has_value(); });
  }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;
  ~FileHolder() {
    Release();
    thread_.join();
  }

  // Whether the file was opened at all; a short hold may be over already.
  bool Opened() const {
    std::scoped_lock lock(mutex_);
    return opened_.value_or(false);
  }
  void Release() {
    std::scoped_lock lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  void Hold(const std::string& path, std::optional<Milliseconds> time) {
    const HANDLE file = CreateFileW(platform::ToPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::unique_lock lock(mutex_);
    opened_ = file != INVALID_HANDLE_VALUE;
    changed_.notify_all();
    if (!*opened_) return;
    const auto letGo = [&] { return released_; };
    if (time)
      changed_.wait_for(lock, *time, letGo);
    else
      changed_.wait(lock, letGo);
    released_ = true;
    CloseHandle(file);
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<bool> opened_;
  bool released_ = false;
  std::thread thread_;
};

}  // namespace qvl::test
