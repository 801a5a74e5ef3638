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

// Bank files hold a fixed number of bytes, and what follows is not looked at.
std::optional<std::string> ReadBankBytes(const std::string& path) {
  return GT::ReadWholeFile(path, BankFileSize() + 1);
}

// A file of the user's folder, or one that a scan would take over under its line in the list of those taken over.
struct FoundFile {
  std::string path;
  std::string takenOverAs;
};

// Whether the user's folder holds the bank of a file to be taken over, under its name and as a save writes it: the
// save that wrote it ended before the list could say so.
bool IsTakenOverAlready(const std::string& path, const Texts& ownFiles) {
  const std::string name = GT::CFilePath(path).baseName;
  const auto isNamedFor = [&](const std::string& own) {
    return GT::IsSameFileName(GT::CFilePath(own).GetFileName(), FileName(name));
  };
  const auto own = std::ranges::find_if(ownFiles, isNamedFor);
  if (own == ownFiles.end()) return false;
  const auto bytes = ReadBankBytes(path);
  const auto bank = bytes ? DecodeBank(*bytes, name) : std::nullopt;
  return bank && ReadBankBytes(*own) == EncodeBank(*bank);
}

void AddNewBankFiles(const std::string& folder, const char* prefix, const Texts& ownFiles,
                     std::vector<FoundFile>& found, Texts& takenOver) {
  for (const std::string& path : ListFilesWithExtension(folder, kBankExtension)) {
    const std::string entry = prefix + GT::CFilePath(path).baseName;
    if (std::ranges::find(takenOver, entry) != takenOver.end()) continue;
    if (!IsTakenOverAlready(path, ownFiles)) found.push_back({path, entry});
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
  AddNewBankFiles(CZelFolders::Instance().patch, kInstalledPrefix, ownFiles, found, takenOver);
  const std::string earlier =
      GT::ReplaceAll(UserFolder(), PluginStrings::kVendorName, PluginStrings::kEarlierVendorName);
  if (!GT::IsSameFile(earlier, UserFolder())) AddNewBankFiles(earlier, kEarlierPrefix, ownFiles, found, takenOver);
  std::ranges::sort(found, GT::LessNoCase, &FoundFile::path);
  return found;
}

// Brings the list on the disk to what this process has taken over for good: all but the banks whose own file is still
// to be written, since until then the installed file is all there is of them, and a bank in the list is never offered
// again. The list is read anew, as another process may have added to it since the scan; a line for a bank that still
// waits here goes, as a scan of an empty folder takes every bank over again, whatever the list says.
void WriteTakenOverList(std::span<const CPatchBank> banks, std::span<const std::string> takenOver,
                        platform::HoldWait& wait) {
  const std::string listPath = UserFolder() + kTakenOverList;
  Texts listed;
  const bool listRead = GT::ReadTextLines(listPath, listed);
  const auto isWaiting = [&](const std::string& entry) {
    return std::ranges::any_of(banks, [&](const CPatchBank& bank) { return bank.takenOverAs == entry; });
  };
  bool changed = std::erase_if(listed, isWaiting) != 0;
  for (const std::string& entry : takenOver) {
    if (std::ranges::find(listed, entry) != listed.end() || isWaiting(entry)) continue;
    listed.push_back(entry);
    changed = true;
  }
  if (!listRead || changed) GT::WriteTextLines(listPath, listed, wait);
}

// A drive that cannot be asked is no full one: the folder may have gone, or the drive with it.
SaveResult WhyNotWritten(const std::string& path) {
  return RoomForBankFile(path) == DriveRoom::kTooLittle ? SaveResult::kNoRoom : SaveResult::kNotWritable;
}

// Makes a file with `make` under the first name from `base` on that neither `taken` nor any entry of the folder has.
// `make` never replaces: another program may take a name between the look and the file's taking it, and that keeps what
// took it while the next name is tried. The listing in `taken` misses what has come since it was made.
struct MadeFile {
  SaveResult result;
  std::string name;
};
template <typename Make>
MadeFile MakeUnderFreeName(const std::string& base, std::string_view extension, Texts& taken, const Make& make) {
  while (const auto free = MakeUniqueBankName(base, taken)) {
    taken.push_back(*free);
    const std::string path = UserFolder() + '/' + *free + std::string(extension);
    if (GT::IsExistingEntry(path)) continue;
    const GT::NewFile made = make(path);
    if (made == GT::NewFile::kMade) return {SaveResult::kSaved, *free};
    if (made == GT::NewFile::kHeld) return {SaveResult::kHeld, ""};
    if (made == GT::NewFile::kFailed) return {WhyNotWritten(path), ""};
  }
  return {SaveResult::kNoFreeName, ""};
}

Texts BackupNames() { return NamesOfEntriesWithExtension(kBackupExtension); }

// The bank's file is on the disk under `name`, which the bank takes, so that a bank that could not be saved keeps the
// one that the user gave it.
SaveResult Stored(CPatchBank& bank, const std::string& name, const std::string& bytes, OwnBankFiles& files) {
  CPatchBankVersion& version = bank.Current();
  version.name = name;
  files.Remember(FileName(name), bytes);
  bank.takenOverAs.clear();
  bank.fileHash = Hash(bytes);
  bank.stored = {name, version.patches};
  return SaveResult::kSaved;
}

// The file of a bank renamed here that is kept elsewhere: the content that the link under the bank's former name leads
// to, where no bank of the list, this one included, has that name now, and the content is as this process last read or
// wrote it.
std::optional<std::string> OwnLinkUnderFormerName(const CPatchBank& bank, std::span<const CPatchBank> banks,
                                                  const OwnBankFiles& files) {
  if (!bank.stored) return std::nullopt;
  const std::string former = FileName(bank.stored->name), path = BankPath(bank.stored->name);
  const auto hasFormerName = [&](const CPatchBank& other) {
    return GT::IsSameFileName(FileName(other.Current().name), former);
  };
  if (std::ranges::any_of(banks, hasFormerName) || !platform::IsLink(platform::ToPath(path))) return std::nullopt;
  auto content = ReadBankBytes(path);
  return content && files.Holds(former, *content) ? content : std::nullopt;
}

// The file under the bank's name may be another process's work, all there is of a bank that had the name before, or
// no bank file at all. `taken` holds the names of the banks and of all in the folder that a bank's file would replace.
// A link stays as it is: the bank is written to the file that it leads to, as it would be here. A renamed bank's link
// takes the new name, since a plain file in its place would leave the file that the link leads to behind unseen.
SaveResult SaveBank(CPatchBank& bank, std::span<const CPatchBank> banks, OwnBankFiles& files, Texts& taken,
                    std::vector<SavedBeside>& renamed, platform::HoldWait& wait) {
  const CPatchBankVersion& version = bank.Current();
  const std::string bytes = EncodeBank(version);
  const std::string name = version.name, path = BankPath(name);
  const auto writeNew = [&](const std::string& at) {
    return RoomForBankFile(at) == DriveRoom::kEnough ? GT::WriteNewFile(at, bytes, wait) : GT::NewFile::kFailed;
  };
  const auto saveBeside = [&](const std::string& from, InTheWay reason) {
    const MadeFile beside = MakeUnderFreeName(name, kBankExtension, taken, writeNew);
    if (beside.result != SaveResult::kSaved) return beside.result;
    renamed.push_back({from, beside.name, reason});
    return Stored(bank, beside.name, bytes, files);
  };
  if (const auto linked = OwnLinkUnderFormerName(bank, banks, files)) {
    const std::string former = bank.stored->name;
    const GT::NewFile moved = GT::RenameFile(BankPath(former), path, wait);
    // A link held by another program may move at the next save.
    if (moved == GT::NewFile::kHeld) return SaveResult::kHeld;
    if (moved != GT::NewFile::kMade) {
      // Whatever kept the link from the new name, it stays under the old one, and is no longer ours to back up once
      // the bank has a file of its own. Until then a later save tries again.
      const SaveResult saved = saveBeside(former, InTheWay::kLink);
      if (saved == SaveResult::kSaved) files.Forget(FileName(former));
      return saved;
    }
    files.Forget(FileName(former));
    files.Remember(FileName(name), *linked);
  }
  if (!GT::IsExistingEntry(path)) {
    const GT::NewFile made = writeNew(path);
    if (made == GT::NewFile::kMade) return Stored(bank, name, bytes, files);
    if (made == GT::NewFile::kHeld) return SaveResult::kHeld;
    // Else what has taken the name since the look is in the way, as any other.
    if (made == GT::NewFile::kFailed) return WhyNotWritten(path);
  }
  // A folder, a link to nowhere, or a file that another program holds or that may no longer be read: the bank could
  // never be saved under its name.
  const auto old = GT::IsExistingFile(path) ? ReadBankBytes(path) : std::nullopt;
  const bool link = platform::IsLink(platform::ToPath(path));
  if (old && (*old == bytes || files.Holds(FileName(name), *old))) {
    if (*old != bytes && Hash(*old) != bank.fileHash) {
      // A copy, so that the bank has a file at every moment.
      Texts backups = BackupNames();
      const auto copy = [&](const std::string& at) { return GT::WriteNewFile(at, *old, wait); };
      const SaveResult copied = MakeUnderFreeName(name, kBackupExtension, backups, copy).result;
      if (copied != SaveResult::kSaved) return copied;
      bank.fileHash = Hash(*old);
    }
    const auto target = link ? platform::LinkTarget(platform::ToPath(path)) : platform::ToPath(path);
    const std::string at = target ? platform::FromPath(*target) : path;
    const GT::NewFile written = target && RoomForBankFile(at) == DriveRoom::kEnough
                                    ? GT::ReplaceWholeFile(at, bytes, wait)
                                    : GT::NewFile::kFailed;
    if (written == GT::NewFile::kMade) return Stored(bank, name, bytes, files);
    // The bank's file stays its own, to be written at the next save.
    if (written == GT::NewFile::kHeld) return SaveResult::kHeld;
    // A link whose file cannot be written, as where its folder is read-only, is in the way as any link.
    if (!link) return WhyNotWritten(path);
  }
  // Both stay, and the next scan takes in each. A file that could not be read may still be ours, held for a moment by
  // another program, and a later save that reads it makes it a backup. One that was read and holds another's bank, and
  // a link, whatever it leads to, are not ours to replace any more.
  if (old || link) files.Forget(FileName(name));
  // What is in the way is the link, wherever it leads.
  InTheWay reason = InTheWay::kOther;
  if (link)
    reason = InTheWay::kLink;
  else if (old && DecodeBank(*old, name))
    reason = InTheWay::kOtherBank;
  return saveBeside(name, reason);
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
  GT::RemoveTemporariesLeftBehind();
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
  platform::HoldWait wait(platform::HoldWait::kPerSave);
  Texts taken = NamesOfEntriesWithExtension(kBankExtension);
  for (const CPatchBank& bank : banks) taken.push_back(bank.Current().name);
  SaveReport report;
  for (CPatchBank& bank : banks) {
    if (bank.IsStored()) continue;
    // A save cut short between two files then leaves no bank in the list without its own file, and at most one whose
    // file the list does not yet name, which the next scan passes over.
    if (!bank.takenOverAs.empty()) WriteTakenOverList(banks, takenOver, wait);
    const std::string name = bank.Current().name;
    const SaveResult saved = SaveBank(bank, banks, files, taken, report.renamed, wait);
    if (saved == SaveResult::kSaved) continue;
    if (report.unsaved.empty()) report.result = saved;
    report.unsaved.push_back({name, saved});
  }
  WriteTakenOverList(banks, takenOver, wait);
  // A hold may have kept this save or an earlier one from removing a temporary.
  GT::RemoveTemporariesLeftBehind();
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
    Texts backups = BackupNames();
    const auto moveAside = [&](const std::string& at) { return GT::RenameFile(path, at, wait); };
    if (MakeUnderFreeName(file.baseName, kBackupExtension, backups, moveAside).result == SaveResult::kSaved)
      files.Forget(file.GetFileName());
  }
  return report;
}

bool IsStorableBankName(const std::string& name) {
  const std::string longestBackup = name + ' ' + std::to_string(kLastNameNumber) + kBackupExtension;
  return GT::IsValidFileName(name) && GT::IsPathLengthAllowed(UserFolder() + '/' + longestBackup);
}

}  // namespace qvl
