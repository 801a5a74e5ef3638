#include "patches/bank_folders.h"

#include <algorithm>

#include "general/files.h"
#include "general/nearest_text.h"
#include "general/path.h"
#include "general/plugin_strings.h"
#include "general/text.h"
#include "patches/bank_file.h"
#include "platform/folder_lock.h"
#include "uiframework/folders.h"

namespace qvl {
namespace {

using Texts = std::vector<std::string>;

constexpr char kBackupExtension[] = ".bak";
constexpr char kTakenOverList[] = "/InstalledBankNames.dat";
constexpr char kInstalledPrefix[] = "P/";
constexpr char kEarlierPrefix[] = "O/";

const std::string& UserFolder() { return CZelFolders::Instance().userData; }
std::string BankPath(const std::string& name) { return UserFolder() + '/' + name + kBankExtension; }
size_t Hash(std::string_view bytes) { return std::hash<std::string_view>()(bytes); }

Texts ListFilesWithExtension(const std::string& folder, std::string_view extension) {
  Texts subFolders, files;
  GT::ListFolder(folder, subFolders, files);
  std::erase_if(files,
                [&](const std::string& file) { return GT::ToLower(GT::CFilePath(file).extension) != extension; });
  std::ranges::sort(files, GT::LessNoCase);
  return files;
}

void AddNewBankFiles(const std::string& folder, const char* prefix, Texts& paths, Texts& takenOver) {
  for (const std::string& path : ListFilesWithExtension(folder, kBankExtension)) {
    const std::string entry = prefix + GT::CFilePath(path).baseName;
    if (std::ranges::find(takenOver, entry) != takenOver.end()) continue;
    paths.push_back(path);
    takenOver.push_back(entry);
  }
}

// The user's own files and those not yet taken over. With an empty user folder everything is taken over again.
Texts FindBankFiles(const Texts& ownFiles) {
  Texts paths = ownFiles, takenOver;
  if (!paths.empty() && !GT::ReadTextLines(UserFolder() + kTakenOverList, takenOver)) {
    for (const char* preset : PluginStrings::kPresetBankNames)
      takenOver.push_back(kInstalledPrefix + std::string(preset));
  }
  AddNewBankFiles(CZelFolders::Instance().patch, kInstalledPrefix, paths, takenOver);
  const std::string earlier =
      GT::ReplaceAll(UserFolder(), PluginStrings::kVendorName, PluginStrings::kEarlierVendorName);
  if (!GT::IsSameFile(earlier, UserFolder())) AddNewBankFiles(earlier, kEarlierPrefix, paths, takenOver);
  GT::WriteTextLines(UserFolder() + kTakenOverList, takenOver);
  std::ranges::sort(paths, GT::LessNoCase);
  return paths;
}

std::optional<std::string> FreeBackupPath(const std::string& name) {
  Texts taken = ListFilesWithExtension(UserFolder(), kBackupExtension);
  for (std::string& backup : taken) backup = GT::CFilePath(backup).baseName;
  const auto free = MakeUniqueBankName(name, taken);
  return free ? std::optional(UserFolder() + '/' + *free + kBackupExtension) : std::nullopt;
}

// The file under the bank's name may be another process's work, or all there is of a bank that had the name before.
bool SaveBank(CPatchBank& bank) {
  const CPatchBankVersion& version = bank.Current();
  const std::string path = BankPath(version.name);
  const std::string bytes = EncodeBank(version);
  if (GT::IsExistingFile(path)) {
    const auto old = GT::ReadWholeFile(path);
    if (!old) return false;
    if (Hash(*old) != bank.fileHash && *old != bytes) {
      // A copy, so that the bank has a file at every moment.
      const auto backup = FreeBackupPath(version.name);
      if (!backup || !GT::ReplaceWholeFile(*backup, *old)) return false;
      bank.fileHash = Hash(*old);
    }
  }
  if (!WriteBankFile(version, path)) return false;
  bank.fileHash = Hash(bytes);
  return true;
}

}  // namespace

std::vector<CPatchBank> ScanBankFolders() {
  std::vector<CPatchBank> banks;
  Texts names;
  const Texts ownFiles = ListFilesWithExtension(UserFolder(), kBankExtension);
  for (const std::string& path : FindBankFiles(ownFiles)) {
    const std::string fileName = GT::CFilePath(path).baseName;
    const auto name = MakeUniqueBankName(fileName, names);
    const auto bytes = GT::ReadWholeFile(path, BankFileSize());
    auto bank = name && bytes ? DecodeBank(*bytes, *name) : std::nullopt;
    if (!bank) continue;
    names.push_back(*name);
    banks.emplace_back(std::move(*bank));
    if (std::ranges::find(ownFiles, path) != ownFiles.end()) banks.back().fileHash = Hash(*bytes);
  }
  return banks;
}

bool SaveAllBanks(std::span<CPatchBank> banks) {
  // Else another process could save between our look at a file and our replacing it, and its bank would be lost.
  const platform::FolderLock turn(platform::ToPath(UserFolder()));
  bool saved = true;
  for (CPatchBank& bank : banks) saved &= SaveBank(bank);
  // After a failure, the file under a bank's former name may be its only one.
  if (!saved) return false;

  for (const std::string& path : ListFilesWithExtension(UserFolder(), kBankExtension)) {
    const auto isItsFile = [&](const CPatchBank& bank) {
      const std::string bankPath = BankPath(bank.Current().name);
      return path == bankPath || GT::IsSameFile(path, bankPath);
    };
    if (std::ranges::any_of(banks, isItsFile)) continue;
    if (const auto backup = FreeBackupPath(GT::CFilePath(path).baseName)) GT::RenameFile(path, *backup);
  }
  return true;
}

}  // namespace qvl
