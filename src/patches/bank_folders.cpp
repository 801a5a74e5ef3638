#include "patches/bank_folders.h"

#include <algorithm>

#include "general/files.h"
#include "general/nearest_text.h"
#include "general/path.h"
#include "general/plugin_strings.h"
#include "general/text.h"
#include "patches/bank_file.h"
#include "platform/file_system.h"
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
std::string FileName(const std::string& bankName) { return bankName + kBankExtension; }
std::string BankPath(const std::string& name) { return UserFolder() + '/' + FileName(name); }
size_t Hash(std::string_view bytes) { return std::hash<std::string_view>()(bytes); }

bool HasExtension(const std::string& path, std::string_view extension) {
  return GT::ToLower(GT::CFilePath(path).extension) == extension;
}

Texts ListFilesWithExtension(const std::string& folder, std::string_view extension) {
  Texts subFolders, files;
  GT::ListFolder(folder, subFolders, files);
  std::erase_if(files, [&](const std::string& file) { return !HasExtension(file, extension); });
  std::ranges::sort(files, GT::LessNoCase);
  return files;
}

// The base names of all entries with the extension, hidden ones too: a file that the listing of bank files leaves out
// is still no bank's to replace.
Texts NamesOfEntriesWithExtension(std::string_view extension) {
  Texts entries, names;
  GT::ListEveryEntry(UserFolder(), entries);
  for (const std::string& entry : entries) {
    if (HasExtension(entry, extension)) names.push_back(GT::CFilePath(entry).baseName);
  }
  return names;
}

// A file of the user's folder, or one that a scan would take over under its line in the list of those taken over.
struct FoundFile {
  std::string path;
  std::string takenOverAs;
};

void AddNewBankFiles(const std::string& folder, const char* prefix, std::vector<FoundFile>& found, Texts& takenOver) {
  for (const std::string& path : ListFilesWithExtension(folder, kBankExtension)) {
    const std::string entry = prefix + GT::CFilePath(path).baseName;
    if (std::ranges::find(takenOver, entry) != takenOver.end()) continue;
    found.push_back({path, entry});
    takenOver.push_back(entry);
  }
}

// The user's own files and those not yet taken over, and in `takenOver` the list of those taken over with the new ones
// added. With an empty user folder everything is taken over again.
std::vector<FoundFile> FindBankFiles(const Texts& ownFiles, Texts& takenOver) {
  std::vector<FoundFile> found;
  for (const std::string& path : ownFiles) found.push_back({path, ""});
  Texts listed;
  const bool listRead = GT::ReadTextLines(UserFolder() + kTakenOverList, listed);
  if (!ownFiles.empty() && listRead) takenOver = listed;
  if (!ownFiles.empty() && !listRead) {
    for (const char* preset : PluginStrings::kPresetBankNames)
      takenOver.push_back(kInstalledPrefix + std::string(preset));
  }
  AddNewBankFiles(CZelFolders::Instance().patch, kInstalledPrefix, found, takenOver);
  const std::string earlier =
      GT::ReplaceAll(UserFolder(), PluginStrings::kVendorName, PluginStrings::kEarlierVendorName);
  if (!GT::IsSameFile(earlier, UserFolder())) AddNewBankFiles(earlier, kEarlierPrefix, found, takenOver);
  std::ranges::sort(found, GT::LessNoCase, &FoundFile::path);
  return found;
}

// Adds to the list on the disk what this process has taken over for good: all but the banks whose own file is still to
// be written, since until then the installed file is all there is of them, and a bank in the list is never offered
// again. The list is read anew, as another process may have added to it since the scan.
void GrowTakenOverList(std::span<const CPatchBank> banks, std::span<const std::string> takenOver) {
  const std::string listPath = UserFolder() + kTakenOverList;
  Texts listed;
  const bool listRead = GT::ReadTextLines(listPath, listed);
  const size_t countBefore = listed.size();
  for (const std::string& entry : takenOver) {
    const auto isWaitingFor = [&](const CPatchBank& bank) { return bank.takenOverAs == entry; };
    if (std::ranges::find(listed, entry) == listed.end() && std::ranges::none_of(banks, isWaitingFor))
      listed.push_back(entry);
  }
  if (!listRead || listed.size() != countBefore) GT::WriteTextLines(listPath, listed);
}

// Bank files hold a fixed number of bytes, and what follows is not looked at.
std::optional<std::string> ReadBankBytes(const std::string& path) {
  return GT::ReadWholeFile(path, BankFileSize() + 1);
}

std::optional<std::string> FreeBackupPath(const std::string& name) {
  const auto free = MakeUniqueBankName(name, NamesOfEntriesWithExtension(kBackupExtension));
  return free ? std::optional(UserFolder() + '/' + *free + kBackupExtension) : std::nullopt;
}

// A name that neither a bank nor anything in the folder has. The listing at the start of the save misses what another
// program has made since.
std::optional<std::string> FreeBankName(const std::string& name, Texts& taken) {
  while (const auto free = MakeUniqueBankName(name, taken)) {
    taken.push_back(*free);
    if (!GT::IsExistingEntry(BankPath(*free))) return free;
  }
  return std::nullopt;
}

// A drive that cannot be asked is no full one: the folder may have gone, or the drive with it.
SaveResult WhyNotWritten(const std::string& path) {
  return RoomForBankFile(path) == DriveRoom::kTooLittle ? SaveResult::kNoRoom : SaveResult::kNotWritable;
}

// The file under the bank's name may be another process's work, all there is of a bank that had the name before, or
// no bank file at all. `taken` holds the names of the banks and of all in the folder that a bank's file would replace.
SaveResult SaveBank(CPatchBank& bank, OwnBankFiles& files, Texts& taken, std::vector<SavedBeside>& renamed) {
  CPatchBankVersion& version = bank.Current();
  const std::string bytes = EncodeBank(version);
  std::string name = version.name;
  InTheWay reason = InTheWay::kOther;
  if (GT::IsExistingEntry(BankPath(name))) {
    // A folder, a link to nowhere, or a file that another program holds or that may no longer be read: the bank could
    // never be saved under its name.
    const auto old = GT::IsExistingFile(BankPath(name)) ? ReadBankBytes(BankPath(name)) : std::nullopt;
    if (!old || (*old != bytes && !files.Holds(FileName(name), *old))) {
      // Both stay, and the next scan takes in each.
      const auto free = FreeBankName(name, taken);
      if (!free) return SaveResult::kNoFreeName;
      // A file that could not be read may still be ours, held for a moment by another program, and a later save that
      // reads it makes it a backup. One that was read and holds another's bank is not ours to replace any more.
      if (old) files.Forget(FileName(name));
      // What is in the way is the link, wherever it leads.
      if (platform::IsLink(platform::ToPath(BankPath(name))))
        reason = InTheWay::kLink;
      else if (old && DecodeBank(*old, name))
        reason = InTheWay::kOtherBank;
      name = *free;
    } else if (*old != bytes && Hash(*old) != bank.fileHash) {
      // A copy, so that the bank has a file at every moment.
      const auto backup = FreeBackupPath(name);
      if (!backup) return SaveResult::kNoFreeName;
      if (!GT::ReplaceWholeFile(*backup, *old)) return WhyNotWritten(*backup);
      bank.fileHash = Hash(*old);
    }
  }
  // The name changes with the file, so that a bank that could not be saved keeps the one that the user gave it.
  if (!WriteBankFile(version, BankPath(name))) return WhyNotWritten(BankPath(name));
  if (name != version.name) renamed.push_back({version.name, name, reason});
  version.name = name;
  files.Remember(FileName(name), bytes);
  bank.takenOverAs.clear();
  bank.fileHash = Hash(bytes);
  bank.stored = {name, version.patches};
  return SaveResult::kSaved;
}

}  // namespace

bool OwnBankFiles::Holds(std::string_view name, std::string_view content) const {
  const size_t hash = Hash(content);
  return std::ranges::any_of(
      hashes_, [&](const auto& known) { return GT::IsSameFileName(known.first, name) && known.second == hash; });
}

void OwnBankFiles::Remember(const std::string& name, std::string_view content) {
  Forget(name);
  hashes_.emplace_back(name, Hash(content));
}

void OwnBankFiles::Forget(std::string_view name) {
  std::erase_if(hashes_, [&](const auto& known) { return GT::IsSameFileName(known.first, name); });
}

ScannedBanks ScanBankFolders() {
  GT::RemoveAbandonedTemporaries(UserFolder());
  ScannedBanks scan;
  Texts names;
  const Texts ownFiles = ListFilesWithExtension(UserFolder(), kBankExtension);
  for (const auto& [path, takenOverAs] : FindBankFiles(ownFiles, scan.takenOver)) {
    const GT::CFilePath file(path);
    const auto name = MakeUniqueBankName(file.baseName, names);
    const auto bytes = name ? ReadBankBytes(path) : std::nullopt;
    // A file that was read and holds no bank is told of once. One that could not be read is offered again.
    if (!bytes && !takenOverAs.empty()) std::erase(scan.takenOver, takenOverAs);
    if (!name) continue;
    auto bank = bytes ? DecodeBank(*bytes, *name) : std::nullopt;
    if (!bank) {
      scan.allRead = false;
      continue;
    }
    names.push_back(*name);
    CPatchBank& scanned = scan.banks.emplace_back(std::move(*bank));
    scanned.takenOverAs = takenOverAs;
    if (!takenOverAs.empty()) continue;
    scan.files.Remember(file.GetFileName(), *bytes);
    scanned.fileHash = Hash(*bytes);
    // Else the bank's file is to come, under its name.
    if (GT::IsSameFileName(file.GetFileName(), FileName(*name))) scanned.stored = {*name, scanned.Current().patches};
  }
  return scan;
}

SaveReport SaveAllBanks(std::span<CPatchBank> banks, OwnBankFiles& files, std::span<const std::string> takenOver) {
  // Else another process could save between our look at a file and our replacing it, and its bank would be lost.
  const platform::FolderLock turn(platform::ToPath(UserFolder()));
  Texts taken = NamesOfEntriesWithExtension(kBankExtension);
  for (const CPatchBank& bank : banks) taken.push_back(bank.Current().name);
  SaveReport report;
  for (CPatchBank& bank : banks) {
    if (bank.IsStored()) continue;
    const std::string name = bank.Current().name;
    const SaveResult saved = SaveBank(bank, files, taken, report.renamed);
    if (saved == SaveResult::kSaved) continue;
    if (report.unsaved.empty()) report.result = saved;
    report.unsaved.push_back({name, saved});
  }
  GrowTakenOverList(banks, takenOver);
  // After a failure, the file under a bank's former name may be its only one.
  if (report.result != SaveResult::kSaved) return report;

  for (const std::string& path : ListFilesWithExtension(UserFolder(), kBankExtension)) {
    const GT::CFilePath file(path);
    const auto isNamedFor = [&](const CPatchBank& bank) {
      return GT::IsSameFileName(file.GetFileName(), FileName(bank.Current().name));
    };
    // Another spelling of a bank's file, where the file system ignores case.
    const auto leadsTo = [&](const CPatchBank& bank) { return GT::IsSameFile(path, BankPath(bank.Current().name)); };
    if (std::ranges::any_of(banks, isNamedFor) || std::ranges::any_of(banks, leadsTo)) continue;
    // Only a file of a bank that was deleted or renamed here; the next scan takes in any other.
    const auto content = ReadBankBytes(path);
    if (!content || !files.Holds(file.GetFileName(), *content)) continue;
    const auto backup = FreeBackupPath(file.baseName);
    if (backup && GT::RenameFile(path, *backup)) files.Forget(file.GetFileName());
  }
  return report;
}

bool IsStorableBankName(const std::string& name) {
  const std::string longestBackup = name + ' ' + std::to_string(kLastNameNumber) + kBackupExtension;
  return GT::IsValidFileName(name) && GT::IsPathLengthAllowed(UserFolder() + '/' + longestBackup);
}

}  // namespace qvl
