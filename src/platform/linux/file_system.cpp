#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace qvl::platform {
namespace {

int renameRefusal = 0;

}  // namespace

bool WriteFileDurably(const Path& path, std::string_view content) {
  constexpr mode_t kNotWorldWritable = 0664;
  unlink(path.c_str());
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNotWorldWritable);
  if (file < 0) return false;
  while (!content.empty()) {
    const ssize_t written = write(file, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    content.remove_prefix(written);
  }
  const bool complete = content.empty() && fsync(file) == 0;
  return close(file) == 0 && complete;
}

// No other program's open file stops a rename here, so nothing waits.
RenameResult RenameOverTarget(const Path& from, const Path& to, HoldWait&) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? RenameResult::kRenamed : RenameResult::kFailed;
}

RenameResult RenameUnlessTargetExists(const Path& from, const Path& to, HoldWait& wait) {
  if (renameRefusal != 0)
    errno = renameRefusal;
  else if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return RenameResult::kRenamed;
  if (errno == EEXIST) return RenameResult::kNameTaken;
  if (errno != EINVAL && errno != ENOSYS) return RenameResult::kFailed;
  // A file system that does not know the flag: a look, not following a link, and then the rename, between which
  // another program may take the name.
  struct stat entry {};
  if (lstat(to.c_str(), &entry) == 0) return RenameResult::kNameTaken;
  if (errno != ENOENT) return RenameResult::kFailed;
  return RenameOverTarget(from, to, wait);
}

void RefuseRenamesWith(int error) { renameRefusal = error; }

bool IsHidden(const Path& path) { return path.filename().native().starts_with('.'); }

bool IsSameFileName(std::string_view a, std::string_view b) { return a == b; }

bool IsPathLengthAllowed(const Path& path) {
  return path.native().size() < PATH_MAX &&
         std::ranges::all_of(path, [](const Path& name) { return name.native().size() <= NAME_MAX; });
}

bool IsLink(const Path& path) {
  std::error_code error;
  return std::filesystem::is_symlink(path, error);
}

std::optional<Path> LinkTarget(const Path& link) {
  std::error_code error;
  Path target = std::filesystem::canonical(link, error);
  return error ? std::nullopt : std::optional(std::move(target));
}

bool ShareFolder(const Path&) { return true; }

std::optional<DriveSpace> QueryDrive(const Path& folder) {
  struct statvfs drive {};
  if (statvfs(folder.c_str(), &drive) != 0) return std::nullopt;
  return DriveSpace{drive.f_blocks * drive.f_frsize, drive.f_bavail * drive.f_frsize, drive.f_frsize};
}

}  // namespace qvl::platform
