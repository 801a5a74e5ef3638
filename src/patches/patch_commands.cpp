// The commands of CPatchManager that the editor's keys and menus give.

#include "general/text.h"
#include "general/text_codes.h"
#include "patches/patch_id.h"
#include "patches/patch_manager.h"
#include "winui/popup_menu.h"
#include "winui/text_dialog.h"

namespace qvl {
namespace {

// A name lives in 7-bit parameter memory, as printable ASCII. As at the name's pencil, a character beyond takes one
// tilde, however many bytes it has.
std::string ToNameCharacters(std::string_view text) { return GT::ClampCharacters(text, ' ', '~'); }

}  // namespace

void CPatchManager::CutPatch(PatchList list) {
  // The copy comes first, because deleting moves the next patch into this place.
  CopyPatch(list);
  DeletePatch(list);
}

void CPatchManager::PastePatch(PatchList list) {
  PushCurrentBankHistory(list);
  // Replaces the pointer and not the record behind it, so the clipboard and the bank can share one
  // record, and the version just pushed keeps the old one.
  GetPatchRecord(kCurrent, list) = clipboard_;
}

void CPatchManager::DeletePatch(PatchList list) {
  PushCurrentBankHistory(list);
  // The index stays, so the list now stands on the patch that followed the deleted one, or on an
  // initial patch at the end of the bank.
  CurrentBank(list).Current().Erase(GetPatchIndex(list));
}

void CPatchManager::RenamePatch(PatchList list) {
  IPatchListControl* control = GetPatchControl(list);
  const std::optional<std::string> name = control ? control->EditPatchName() : std::nullopt;
  // Without a control or a name there is no change, and so no step is pushed that undo would go
  // through in vain.
  if (!name) return;
  PushCurrentBankHistory(list);
  // Works on a copy, since older versions in the history share this record and would be renamed
  // with it.
  PatchRecord record = *GetPatchRecord(kCurrent, list);
  SetPatchName(record, ToNameCharacters(*name));
  GetPatchRecord(kCurrent, list) = SharePatch(std::move(record));
}

bool CPatchManager::RenameBank(const std::string& name, PatchList list) {
  // The name comes back unchanged only if no other bank has it. If "Lead" is taken, the result is
  // "Lead 1" or later, which differs, and the renaming is refused.
  if (!IsStorableBankName(name) || MakeUniqueBankName(name, OtherBankNames(list)) != name) return false;
  CurrentBank(list).Current().name = name;
  return true;
}

bool CPatchManager::DeleteBank() {
  const std::string& question = GT::GetTextCodeTable().GetText(kCodeDeletePatchBankMessage);
  if (GetTextDialog().ShowMessage(UL::BoxButtons::kOkCancel, UL::BoxIcon::kWarning, question) != UL::BoxAnswer::kOk) {
    return false;
  }
  // The bank goes together with its undo history, so this cannot be undone.
  banks_.erase(banks_.begin() + GetCurrentBankIndex(kMainList));
  // Keeps at least one bank, which the current index of each list needs.
  if (banks_.empty()) banks_.emplace_back();
  // The indices may now point past the end, so both lists pass theirs through the setter again.
  for (const PatchList list : {kMainList, kSubList}) SetCurrentBankIndex(list, GetCurrentBankIndex(list));
  return true;
}

bool CPatchManager::ShowBankMenu(PatchList list) {
  UL::CMenuItems items;
  for (const std::string& name : GetBankNames()) {
    // One item is added for each bank, so the number of items so far is the index of this bank.
    items.push_back(UL::CMenuItem::Command(name, true, std::ssize(items) == GetCurrentBankIndex(list)));
  }
  const IBankNameControl* control = GetBankNameControl(list);
  const auto position = control ? std::optional(control->GetMenuPosition()) : std::nullopt;
  const int chosen = UL::GetPopupMenu().TrackByIndex(items, -1, position);
  if (chosen >= 0) SetCurrentBankIndex(list, chosen);
  return chosen >= 0;
}

bool CPatchManager::ShowPatchMenu(GT::CPoint screenPosition) {
  constexpr int kPatchesPerSubmenu = 32;
  UL::CMenuItems items;
  for (const CPatchBank& bank : banks_) {
    for (int patch = 0; patch < kPatchesPerBank; ++patch) {
      // Patches 0, 32, 64 and 96 each open a submenu, and the first of the four bears the bank's
      // name.
      if (patch % kPatchesPerSubmenu == 0)
        items.push_back(UL::CMenuItem::Submenu(patch == 0 ? bank.Current().name : " "));
      items.back().submenu.push_back(UL::CMenuItem::Command(FormatPatchLine(bank.Current(), patch)));
    }
  }
  // Numbers the patches through all banks, without counting the submenus: bank 2, patch 5 is 2 *
  // 128 + 5 = 261. The division and remainder below turn the choice back into 2 and 5.
  const int current = GetCurrentBankIndex(kMainList) * kPatchesPerBank + GetPatchIndex(kMainList);
  const int chosen = UL::GetPopupMenu().TrackByIndex(items, current, screenPosition);
  if (chosen < 0) return false;
  SetCurrentBankIndex(kMainList, chosen / kPatchesPerBank);
  SetPatchIndex(kMainList, chosen % kPatchesPerBank);
  return true;
}

}  // namespace qvl
