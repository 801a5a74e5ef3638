// The banks on the disk. The user's folder holds one file for each bank and is the only one written. Installed banks
// and those of an earlier installation are taken over once, when their own file is written there. No bank file is ever
// deleted: a file of this process's whose bank is gone, or that a bank would replace without having read or written
// it, becomes a ".bak" file. A file that another process wrote stays as it is, and so does one that could not be read
// while it cannot. A free name for a bank or a backup is one that no entry of the folder has, hidden ones included, and
// what takes it before the file does keeps it. A scan removes the temporaries of saves that died half way. Call with
// the UI lock held.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "patches/patch_bank.h"

namespace qvl {

// The files of the user's folder as this process last read or wrote them, each by its whole name and a hash of its
// content. Only these are its own to replace or to back up: any other is another process's work, or one that could
// not be read.
class OwnBankFiles {
 public:
  bool Holds(std::string_view name, std::string_view content) const;
  void Remember(const std::string& name, std::string_view content);
  void Forget(std::string_view name);

 private:
  std::vector<std::pair<std::string, size_t>> hashes_;
};

struct ScannedBanks {
  std::vector<CPatchBank> banks;  // Every bank that could be read, under a name of its own.
  OwnBankFiles files;
  // The installed banks and those of an earlier installation that the user's folder has taken over, or takes over
  // with this scan, each as "P/" or "O/" and its file's base name.
  std::vector<std::string> takenOver;
  bool allRead = true;
};
ScannedBanks ScanBankFolders();

// Writes each bank that is not as its file holds it, through a link to the file that it leads to. A renamed bank's link
// takes the new name and leads on to that file; where it cannot take the name, the bank is saved beside it under a free
// name and the link stays as it is. A bank whose file another process has written since, or whose name a folder, a
// file that cannot be read or a link whose file cannot be written has taken, is saved under a free name instead, which
// it takes once that file is written. After a failure a bank's old file stays as it was, and the report names each bank
// that failed. The list of banks taken over grows on the disk by each bank of `takenOver` once its own file is written,
// or once it is gone from `banks`.
// Held: another program held a file that the bank's save renames for longer than the save could wait.
enum class SaveResult { kSaved, kNoRoom, kNotWritable, kNoFreeName, kHeld };
struct UnsavedBank {
  std::string name;
  SaveResult reason;

  friend bool operator==(const UnsavedBank&, const UnsavedBank&) = default;
};
// What has the name that a bank was saved beside: a bank that another process saved, a link, or else a folder or a file
// that cannot be read as a bank.
enum class InTheWay { kOtherBank, kLink, kOther };
struct SavedBeside {
  std::string from, to;
  InTheWay reason;
};
struct SaveReport {
  SaveResult result = SaveResult::kSaved;  // The reason of the first bank that could not be saved.
  std::vector<UnsavedBank> unsaved;        // Each bank whose edits are still to be saved, in the list's order.
  std::vector<SavedBeside> renamed;        // Each bank whose name this save changed.
};
SaveReport SaveAllBanks(std::span<CPatchBank> banks, OwnBankFiles& files, std::span<const std::string> takenOver);

// Whether a bank can have a file of the name in the user's folder, and backups under every name that they may take.
bool IsStorableBankName(const std::string& name);

}  // namespace qvl
