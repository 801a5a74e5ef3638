// What the standard library's file system does not offer, or offers differently on the two targets. Any thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qvl::platform {

using Path = std::filesystem::path;

// From and to the project's form of a path: UTF-8, with '/' between folders.
inline Path ToPath(std::string_view text) { return std::u8string(text.begin(), text.end()); }
inline std::string FromPath(const Path& path) {
  const std::u8string text = path.generic_u8string();
  return {text.begin(), text.end()};
}

// Makes a new file in place of whatever has that name, never writing through a link, and waits until it is on the disk.
bool WriteFileDurably(const Path& path, std::string_view content);

// Another program, such as a virus scanner, an indexer, a sync tool or a backup agent, may open a file for a moment
// right after it is written, and on Windows a rename of the file, or of one that would replace it, fails while it
// does. A rename therefore tries again at growing intervals for up to 2 s, and no longer than its wait has left: one
// save of many files gives them all one wait of 3 s, after which each is tried once. No open file stops a rename on
// Linux, so nothing waits there.
class HoldWait {
 public:
  using Milliseconds = std::chrono::milliseconds;
  static constexpr Milliseconds kPerFile{2000}, kPerSave{3000};

  explicit HoldWait(Milliseconds total = kPerFile) : left_(total) {}
  Milliseconds Left() const { return left_; }
  void Spend(Milliseconds time) { left_ -= std::min(time, left_); }

 private:
  Milliseconds left_;
};

// Each in one step. Held: a file was still held when the wait ran out, and the same rename may succeed later.
enum class RenameResult { kRenamed, kNameTaken, kHeld, kFailed };
// Never says that the name is taken.
RenameResult RenameOverTarget(const Path& from, const Path& to, HoldWait& wait);
// The name is taken only where the system says that an entry has it, or, on a file system that cannot rename without
// replacing, where a look just before the rename finds one. Any other refusal is a failure, which another name would
// not mend.
RenameResult RenameUnlessTargetExists(const Path& from, const Path& to, HoldWait& wait);
// For tests: the system's every answer to the rename above is then this error, an errno value on Linux or a system
// error code on Windows, as a sandbox or a program that holds the file may give it. 0 asks the system again. Set it
// while no file is being written.
void RefuseRenamesWith(int error);

bool IsHidden(const Path& path);

// Whether two names lead to one entry of a folder, as the system's file systems compare them. Windows ignores case by
// its own table of upper-case letters, over all of Unicode; Linux compares the bytes.
bool IsSameFileName(std::string_view a, std::string_view b);
// Whether the system takes a file at this path: neither the whole path nor any name in it is too long.
bool IsPathLengthAllowed(const Path& path);
// A symbolic link or a junction.
bool IsLink(const Path& path);
// The entry that a link leads to through all the links on the way, by a path without links. None where it leads
// nowhere.
std::optional<Path> LinkTarget(const Path& link);

// Lets all users of the machine work in a folder. On Linux no folder is shared, and this changes nothing.
bool ShareFolder(const Path& folder);

struct DriveSpace {
  uint64_t totalBytes;
  uint64_t freeBytes;     // For this user.
  uint64_t clusterBytes;  // Files take room in whole clusters.
};
std::optional<DriveSpace> QueryDrive(const Path& folder);

}  // namespace qvl::platform
