#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "general/geometry.h"
#include "general/timer.h"
#include "patches/bank_folders.h"
#include "patches/patch_bank.h"

namespace qvl {

// The two places from which the banks are browsed. Sounds are loaded from and stored to the main list.
enum PatchList : int { kMainList, kSubList };

// What the manager asks of the editor's controls.
class IPatchListControl {
 public:
  virtual void CloseList() = 0;
  // Lets the user edit the current patch's name in place, and gives the name alone. Nothing when cancelled.
  virtual std::optional<std::string> EditPatchName() = 0;

 protected:
  ~IPatchListControl() = default;
};

class IBankNameControl {
 public:
  virtual void EditName() = 0;
  // Where the bank menu opens, on the screen.
  virtual GT::CPoint GetMenuPosition() const = 0;

 protected:
  ~IBankNameControl() = default;
};

struct PatchLocation {
  int bank;
  int patch;

  friend bool operator==(PatchLocation, PatchLocation) = default;
};

// The banks that all instances of the process share, with their histories, the two lists and the clipboard. Between
// LoadBanks() and the last Release() there is at least one bank, and every index that it keeps is in range. After
// whatever loads a sound, the caller refreshes the views and clears the changes. Call with the UI lock held.
class CPatchManager : public GT::ITimerHandler {
 public:
  static constexpr int kCurrent = -1;

  static CPatchManager& Instance();

  // Each instance calls both. The first one reads the banks and the last one saves them, telling the user of a file
  // that could not be read, or why the banks could not be saved.
  void LoadBanks(CZelModuleInstance& instance);
  bool Release(const CZelModuleInstance& instance);
  // False when a bank could not be saved. The user is told of each bank that could not be saved and why, unless the
  // save before left each of them unsaved for the same reason, so that a disk that stays full does not bring a box
  // every five minutes. A bank saved under a new name, since its own was taken, is told of once, with the reason, and
  // every instance's editor shows the new name by then. One box tells all of a save.
  bool SaveAllBanks();
  // Saves about every five minutes.
  void OnTimer() override;

  int GetBankCount() const { return static_cast<int>(banks_.size()); }
  std::vector<std::string> GetBankNames() const;
  CPatchBankVersion& GetCurrentVersion(int bank = kCurrent, PatchList list = kMainList);
  SharedPatch& GetPatchRecord(int patch = kCurrent, PatchList list = kMainList);
  std::vector<PatchLocation> FindPatchesByCategory(int category) const;

  // The setters clamp.
  int GetCurrentBankIndex(PatchList list) const { return lists_[list].at.bank; }
  void SetCurrentBankIndex(PatchList list, int bank);
  int GetPatchIndex(PatchList list) const { return lists_[list].at.patch; }
  void SetPatchIndex(PatchList list, int patch);
  // Moves the main list to the patch that this instance has loaded.
  void SyncFromBuffers(const CZelModuleInstance& instance);

  void LoadPatch(CZelModuleInstance& instance, bool startNewVersion, int patch = kCurrent);
  void StorePatch(const CZelModuleInstance& instance, bool startNewVersion, int patch = kCurrent);
  void InsertInitialPatch(PatchList list) { InsertPatch(GetInitialPatchRecord(), list); }
  void InsertClipboardPatch(PatchList list) { InsertPatch(clipboard_, list); }
  void MovePatch(int from, int to, PatchList list);

  // These work on the list's current patch in its bank, never on the sound that is being edited.
  void CopyPatch(PatchList list) { clipboard_ = GetPatchRecord(kCurrent, list); }
  void CutPatch(PatchList list);
  void PastePatch(PatchList list);
  void DeletePatch(PatchList list);
  void RenamePatch(PatchList list);

  // These wait for the user, and are false when the user declines. A choice moves the list and loads nothing.
  bool ShowBankMenu(PatchList list);
  bool ShowPatchMenu(GT::CPoint screenPosition);
  // Removes the main list's bank, for good. Its file becomes a backup at the next save.
  bool DeleteBank();

  // Appends a bank under a free name and makes it the main list's. False when no name is left, which NewBank() also
  // tells the user.
  bool AddBank(CPatchBankVersion bank);
  bool NewBank();
  // False for a name that no file in the user's folder could have, or that another bank's file would have.
  bool RenameBank(const std::string& name, PatchList list);

  void PushCurrentBankHistory(PatchList list) { CurrentBank(list).PushHistory(); }
  void Undo(PatchList list);
  void Redo(PatchList list);

  // Controls are not owned, and may be null. Opening a patch list starts every bank's history afresh.
  void SetPatchControl(IPatchListControl* control, PatchList list);
  void SetBankNameControl(IBankNameControl* control, PatchList list) { lists_[list].nameControl = control; }
  IPatchListControl* GetPatchControl(PatchList list) const { return lists_[list].patchControl; }
  IBankNameControl* GetBankNameControl(PatchList list) const { return lists_[list].nameControl; }
  void RefreshPatchControl(PatchList list) const;
  void EditBankName(PatchList list) const;

 private:
  struct List {
    PatchLocation at{kCurrent, kCurrent};
    IPatchListControl* patchControl = nullptr;
    IBankNameControl* nameControl = nullptr;
  };

  CPatchBank& CurrentBank(PatchList list) { return banks_[GetCurrentBankIndex(list)]; }
  std::vector<std::string> OtherBankNames(PatchList list) const;
  void InsertPatch(SharedPatch patch, PatchList list);
  void Travel(void (CPatchBank::*step)(), PatchList list);

  std::vector<CPatchBank> banks_;
  OwnBankFiles ownFiles_;
  std::vector<std::string> takenOver_;
  std::vector<UnsavedBank> unsaved_;  // By the last save.
  std::array<List, 2> lists_;
  SharedPatch clipboard_;
  std::vector<CZelModuleInstance*> instances_;  // Those that have loaded the banks and not released them yet.
  int tickCount_ = 0;
};

}  // namespace qvl
