#include "general/files.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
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

// A replacement's temporary is "tmp", the writer's process id, its start, and a count of its calls, each after a '-',
// then ".tmp". The start tells the writer apart from a later process that has its id. Earlier versions wrote the id
// alone, or the id and the count.
constexpr std::string_view kTemporaryFront = "tmp", kTemporaryExtension = ".tmp";

struct Writer {
  uint32_t process = 0;
  std::optional<uint64_t> start;  // None in the names of earlier versions.
  uint32_t call = 0;
};

std::optional<Writer> WriterOfTemporary(std::string_view name) {
  if (!name.starts_with(kTemporaryFront) || !name.ends_with(kTemporaryExtension)) return std::nullopt;
  name.remove_prefix(kTemporaryFront.size());
  name.remove_suffix(kTemporaryExtension.size());
  std::vector<uint64_t> numbers;
  for (const char *at = name.data(), *end = name.data() + name.size(); numbers.size() < 4;) {
    uint64_t number = 0;
    const auto [next, error] = std::from_chars(at, end, number);
    if (error != std::errc()) return std::nullopt;
    numbers.push_back(number);
    if (next == end) break;
    if (*next != '-') return std::nullopt;
    at = next + 1;
  }
  const auto fits = [](uint64_t number) { return number <= UINT32_MAX; };
  if (numbers.size() > 3 || !fits(numbers.front()) || !fits(numbers.back())) return std::nullopt;
  Writer writer{.process = static_cast<uint32_t>(numbers.front())};
  if (numbers.size() == 3) writer.start = numbers[1];
  if (numbers.size() > 1) writer.call = static_cast<uint32_t>(numbers.back());
  return writer;
}

NewFile Made(platform::RenameResult renamed) {
  switch (renamed) {
    case platform::RenameResult::kRenamed: return NewFile::kMade;
    case platform::RenameResult::kNameTaken: return NewFile::kNameTaken;
    case platform::RenameResult::kHeld: return NewFile::kHeld;
    case platform::RenameResult::kFailed: break;
  }
  return NewFile::kFailed;
}

// The temporaries of this process: those that a write of its own is busy with, and those that a write could not remove
// since another program held them.
struct OwnTemporaries {
  std::mutex lock;
  uint32_t process = platform::ProcessId();
  uint64_t start = platform::ProcessStart(process).value_or(0);
  uint32_t calls = 0;
  std::vector<uint32_t> busy;
  std::vector<std::string> leftBehind;
};
OwnTemporaries& Own() {
  static OwnTemporaries own;
  return own;
}

// Whether no process may still write the temporary. Another process's is abandoned once it has ended, and this one's
// once no write of its own is busy with it. A process with this process's id that wrote one has ended, and so has one
// that started at another moment than the process that has its id now, where that can be asked.
bool IsAbandoned(const Writer& writer) {
  OwnTemporaries& own = Own();
  const std::scoped_lock turn(own.lock);
  if (!writer.start) return !platform::IsProcessRunning(writer.process);
  if (writer.process == own.process)
    return *writer.start != own.start || std::ranges::find(own.busy, writer.call) == own.busy.end();
  const auto running = platform::ProcessStart(writer.process);
  return !running || (*running != 0 && *running != *writer.start);
}

// A temporary beside `path` of this call's own, so that neither another process nor another thread writes into it.
// Until it is gone, no sweep takes it for abandoned; where another program holds it then, it is left for a later one.
class Temporary {
 public:
  explicit Temporary(const std::string& path) {
    OwnTemporaries& own = Own();
    const std::scoped_lock turn(own.lock);
    call_ = own.calls++;
    own.busy.push_back(call_);
    path_ = CFilePath(path).folder + std::string(kTemporaryFront) + std::to_string(own.process) + '-' +
            std::to_string(own.start) + '-' + std::to_string(call_) + std::string(kTemporaryExtension);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    const bool left = !tookName_ && !RemoveFile(path_) && IsExistingEntry(path_);
    OwnTemporaries& own = Own();
    const std::scoped_lock turn(own.lock);
    std::erase(own.busy, call_);
    if (left) own.leftBehind.push_back(path_);
  }

  const std::string& path() const { return path_; }
  bool Write(std::string_view content) const { return platform::WriteFileDurably(ToPath(path_), content); }
  // What the rename that was to give the temporary its name did. Once it went through, there is nothing to remove.
  NewFile TakeName(platform::RenameResult renamed) {
    tookName_ = renamed == platform::RenameResult::kRenamed;
    return Made(renamed);
  }

 private:
  uint32_t call_ = 0;
  std::string path_;
  bool tookName_ = false;
};

std::function<void(const std::string&)> beforeFileTakesName;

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
  platform::HoldWait wait;
  return ReplaceWholeFile(path, content, wait) == NewFile::kMade;
}

NewFile ReplaceWholeFile(const std::string& path, std::string_view content, platform::HoldWait& wait) {
  Temporary temporary(path);
  if (!temporary.Write(content)) return NewFile::kFailed;
  BeforeTakingName(path);
  return temporary.TakeName(platform::RenameOverTarget(ToPath(temporary.path()), ToPath(path), wait));
}

NewFile WriteNewFile(const std::string& path, std::string_view content, platform::HoldWait& wait) {
  Temporary temporary(path);
  if (!temporary.Write(content)) return NewFile::kFailed;
  BeforeTakingName(path);
  return temporary.TakeName(platform::RenameUnlessTargetExists(ToPath(temporary.path()), ToPath(path), wait));
}

NewFile RenameFile(const std::string& from, const std::string& to, platform::HoldWait& wait) {
  return Made(platform::RenameUnlessTargetExists(ToPath(from), ToPath(to), wait));
}

NewFile RenameFile(const std::string& from, const std::string& to) {
  platform::HoldWait wait;
  return RenameFile(from, to, wait);
}

void SetBeforeFileTakesName(std::function<void(const std::string& path)> call) {
  beforeFileTakesName = std::move(call);
}

void RemoveAbandonedTemporaries(const std::string& folder) {
  std::vector<std::string> subFolders, files;
  ListFolder(folder, subFolders, files);
  for (const std::string& file : files) {
    const auto writer = WriterOfTemporary(CFilePath(file).GetFileName());
    if (writer && IsAbandoned(*writer)) RemoveFile(file);
  }
}

void RemoveTemporariesLeftBehind() {
  OwnTemporaries& own = Own();
  const std::scoped_lock turn(own.lock);
  std::erase_if(own.leftBehind, [](const std::string& file) { return RemoveFile(file) || !IsExistingEntry(file); });
}

void PretendToBeProcess(uint32_t id, uint64_t start) {
  OwnTemporaries& own = Own();
  const std::scoped_lock turn(own.lock);
  own.process = id;
  own.start = start;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  const auto text = ReadWholeFile(path);
  if (!text) return false;
  std::istringstream stream(*text);
  for (std::string line; ReadLine(stream, line);) lines.push_back(line);
  return true;
}

bool WriteTextLines(const std::string& path, std::span<const std::string> lines) {
  platform::HoldWait wait;
  return WriteTextLines(path, lines, wait) == NewFile::kMade;
}

NewFile WriteTextLines(const std::string& path, std::span<const std::string> lines, platform::HoldWait& wait) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return ReplaceWholeFile(path, text, wait);
}

}  // namespace qvl::GT
