#include "general/files.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <sstream>

#include "general/app_info.h"
#include "general/path.h"
#include "general/text.h"
#include "platform/file_system.h"
#include "platform/system.h"

namespace qvl::GT {
namespace {

namespace fs = std::filesystem;
using platform::FromPath;
using platform::ToPath;

std::optional<std::vector<fs::path>> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    entries.push_back(entry->path());
  }
  return error ? std::nullopt : std::optional(entries);
}

std::optional<platform::DriveSpace> DriveOf(const std::string& file) {
  return platform::QueryDrive(ToPath(CFilePath(file).folder + "."));
}

// A replacement's temporary is "tmp", the writer's process id, '-' and a count of its calls, then ".tmp". Earlier
// versions wrote no count.
constexpr std::string_view kTemporaryFront = "tmp", kTemporaryExtension = ".tmp";

std::string TemporaryName(uint32_t process, uint32_t call) {
  return std::string(kTemporaryFront) + std::to_string(process) + '-' + std::to_string(call) +
         std::string(kTemporaryExtension);
}

std::optional<uint32_t> TemporaryWriter(std::string_view name) {
  if (!name.starts_with(kTemporaryFront) || !name.ends_with(kTemporaryExtension)) return std::nullopt;
  const char* const last = name.data() + name.size() - kTemporaryExtension.size();
  uint32_t process = 0, call = 0;
  const auto [end, error] = std::from_chars(name.data() + kTemporaryFront.size(), last, process);
  if (error != std::errc() || (end != last && *end != '-')) return std::nullopt;
  if (end == last) return process;
  const auto [callEnd, callError] = std::from_chars(end + 1, last, call);
  return callError == std::errc() && callEnd == last ? std::optional(process) : std::nullopt;
}

std::function<void(const std::string&)> beforeFileTakesName;

// The content on the disk under a temporary beside `path`. Each call has one of its own, so that neither another
// process nor another thread writes into it.
std::optional<std::string> WriteTemporaryFor(const std::string& path, std::string_view content) {
  static std::atomic<uint32_t> calls = 0;
  const std::string temporary = CFilePath(path).folder + TemporaryName(platform::ProcessId(), calls++);
  if (platform::WriteFileDurably(ToPath(temporary), content)) return temporary;
  RemoveFile(temporary);
  return std::nullopt;
}

void BeforeTakingName(const std::string& path) {
  if (beforeFileTakesName) beforeFileTakesName(path);
}

}  // namespace

std::string GetOwnModuleFolder() { return CFilePath(platform::OwnModulePath()).GetFolder(); }

std::string GetSpecialFolder(SpecialFolder folder) {
  return folder == SpecialFolder::kLocalAppData ? platform::UserDataRoot() : platform::SharedDataRoot();
}

bool CreateFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(ToPath(path), error);
  return fs::is_directory(ToPath(path), error);
}

bool ClearReadOnlyTree(const std::string& path) {
  const fs::path item = ToPath(path);
  std::error_code error;
  const fs::file_status status = fs::status(item, error);
  if (!fs::exists(status) || platform::IsLink(item)) return true;
  if (!fs::is_directory(status)) {
    if ((status.permissions() & fs::perms::owner_write) != fs::perms::none) return true;
    fs::permissions(item, fs::perms::owner_write, fs::perm_options::add, error);
    return !error;
  }
  bool cleared = true;
  for (const fs::path& entry : Entries(item).value_or(std::vector<fs::path>())) {
    cleared &= ClearReadOnlyTree(FromPath(entry));
  }
  return cleared;
}

bool MakeFolderAccessible(const std::string& path) {
  const bool cleared = ClearReadOnlyTree(path);
  return platform::ShareFolder(ToPath(path)) && cleared;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& subFolders, std::vector<std::string>& files) {
  const auto entries = Entries(ToPath(folder));
  if (!entries) return false;
  for (const fs::path& entry : *entries) {
    // An entry whose kind cannot be read, such as a link to nothing, is no file that could be opened.
    std::error_code error;
    const bool isFolder = fs::is_directory(entry, error) || error;
    if (!platform::IsHidden(entry)) (isFolder ? subFolders : files).push_back(FromPath(entry));
  }
  return true;
}

bool ListEveryEntry(const std::string& folder, std::vector<std::string>& entries) {
  const auto found = Entries(ToPath(folder));
  if (!found) return false;
  for (const fs::path& entry : *found) entries.push_back(FromPath(entry));
  return true;
}

bool GetDiskSpace(const std::string& path, uint64_t& totalBytes, uint64_t& freeBytes) {
  const auto drive = DriveOf(path);
  if (!drive) return false;
  totalBytes = drive->totalBytes;
  freeBytes = drive->freeBytes;
  return true;
}

bool GetSpaceRequired(const std::string& path, int64_t size, int64_t& requiredBytes) {
  requiredBytes = 0;
  const auto drive = DriveOf(path);
  if (size < 0 || !drive) return false;
  const int64_t cluster = std::max<int64_t>(drive->clusterBytes, 1);
  requiredBytes = (size + cluster - 1) / cluster * cluster;
  return true;
}

bool ShellOpen(const std::string& path) { return platform::OpenDocument(path, GetAppInfo().mainWindow); }

bool IsExistingFile(const std::string& path) {
  std::error_code error;
  return IsPathSyntaxValid(path) && fs::is_regular_file(ToPath(path), error);
}

bool IsExistingEntry(const std::string& path) {
  std::error_code error;
  return IsPathSyntaxValid(path) && fs::exists(fs::symlink_status(ToPath(path), error));
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(ToPath(a), ToPath(b), error);
}

bool IsSameFileName(std::string_view a, std::string_view b) { return platform::IsSameFileName(a, b); }

bool IsPathLengthAllowed(const std::string& path) { return platform::IsPathLengthAllowed(ToPath(path)); }

bool RemoveFile(const std::string& path) {
  std::error_code error;
  return fs::remove(ToPath(path), error);
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit) {
  std::error_code error;
  const uintmax_t size = fs::file_size(ToPath(path), error);
  if (error) return std::nullopt;
  std::string content(std::min<uintmax_t>(size, limit), '\0');
  std::ifstream file(ToPath(path), std::ios::binary);
  if (!file.read(content.data(), std::ssize(content))) return std::nullopt;
  return content;
}

bool ReplaceWholeFile(const std::string& path, std::string_view content) {
  const auto temporary = WriteTemporaryFor(path, content);
  if (!temporary) return false;
  BeforeTakingName(path);
  if (platform::RenameOverTarget(ToPath(*temporary), ToPath(path))) return true;
  RemoveFile(*temporary);
  return false;
}

NewFile WriteNewFile(const std::string& path, std::string_view content) {
  const auto temporary = WriteTemporaryFor(path, content);
  if (!temporary) return NewFile::kFailed;
  BeforeTakingName(path);
  const NewFile made = RenameFile(*temporary, path);
  if (made != NewFile::kMade) RemoveFile(*temporary);
  return made;
}

NewFile RenameFile(const std::string& from, const std::string& to) {
  switch (platform::RenameUnlessTargetExists(ToPath(from), ToPath(to))) {
    case platform::RenameResult::kRenamed: return NewFile::kMade;
    case platform::RenameResult::kNameTaken: return NewFile::kNameTaken;
    case platform::RenameResult::kFailed: break;
  }
  return NewFile::kFailed;
}

void SetBeforeFileTakesName(std::function<void(const std::string& path)> call) {
  beforeFileTakesName = std::move(call);
}

void RemoveAbandonedTemporaries(const std::string& folder) {
  std::vector<std::string> subFolders, files;
  ListFolder(folder, subFolders, files);
  for (const std::string& file : files) {
    const auto writer = TemporaryWriter(CFilePath(file).GetFileName());
    if (writer && !platform::IsProcessRunning(*writer)) RemoveFile(file);
  }
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  const auto text = ReadWholeFile(path);
  if (!text) return false;
  std::istringstream stream(*text);
  for (std::string line; ReadLine(stream, line);) lines.push_back(line);
  return true;
}

bool WriteTextLines(const std::string& path, std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return ReplaceWholeFile(path, text);
}

}  // namespace qvl::GT
