/*
 * Keeps the process's sound banks in memory from the first instance's LoadBanks() to the last
 * one's Release(), and saves them from the timer in between. Edits go to the current bank of one
 * of the two lists. Inserting and moving push the bank's history before they change its current
 * version, and storing does so on request. Sounds pass between an instance's buffers and a bank as
 * whole shared records, so a slot is given another record and its bytes are not changed. Names are
 * kept unique across the banks, since two banks must not share a file.
 */
#include "patches/patch_manager.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "general/profile.h"
#include "general/ui_thread_timer.h"
#include "patches/bank_file.h"
#include "patches/buffer_accessor.h"
#include "patches/patch_functors.h"
#include "uiframework/error_output.h"
#include "uiframework/folders.h"

namespace qvl {
namespace {

constexpr char kLastBankSetting[] = "PatchManager/BankName";
// OnTimer() saves on the 6002nd tick and then counts from zero again.
constexpr int kTicksBetweenSaves = 6002;

bool IsPatchIndex(int index) { return index >= 0 && index < kPatchesPerBank; }

// The message with "%1" and "%2" replaced in one pass, since a bank's name may hold either.
std::string FillIn(std::string_view message, std::string_view first, std::string_view second = "") {
  // Only the message is scanned, not the inserted text: with a bank called "%2", "%1 is full"
  // gives "%2 is full". A percent sign before anything else, or at the end, is copied as it
  // stands.
  std::string text;
  for (size_t at = 0; at < message.size(); ++at) {
    const char next = at + 1 < message.size() ? message[at + 1] : '\0';
    if (message[at] == '%' && (next == '1' || next == '2')) {
      text += next == '1' ? first : second;
      ++at;
    } else {
      text += message[at];
    }
  }
  return text;
}

std::string Joined(std::span<const std::string> texts, std::string_view between) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += between;
    joined += text;
  }
  return joined;
}

// In one box, however many banks one save renamed or could not write: each renamed bank with what had its name, and
// when asked, the unsaved banks by their reasons, in the order of the list.
void TellOfSave(const SaveReport& report, bool tellUnsaved) {
  const auto text = [](int code) { return GT::GetTextCodeTable().GetText(code); };
  std::vector<std::string> paragraphs;
  for (const SavedBeside& bank : report.renamed) {
    const int code = bank.reason == InTheWay::kOtherBank ? kCodeBankSavedBesideChangedMessage
                     : bank.reason == InTheWay::kLink    ? kCodeBankSavedBesideLinkMessage
                                                         : kCodeBankSavedBesideInTheWayMessage;
    paragraphs.push_back(FillIn(text(code), bank.from, bank.to));
  }
  struct WhyNotSaved {
    SaveResult reason;
    int oneBank, banks;
  };
  constexpr WhyNotSaved kWhyNotSaved[] = {
      {SaveResult::kNoRoom, kCodeSaveBankDiskFullError, kCodeSaveBanksDiskFullError},
      {SaveResult::kNotWritable, kCodeSaveBankFolderError, kCodeSaveBanksFolderError},
      {SaveResult::kNoFreeName, kCodeSaveBankNoNameError, kCodeSaveBanksNoNameError},
      {SaveResult::kHeld, kCodeSaveBankInUseError, kCodeSaveBanksInUseError}};
  for (const auto& [reason, oneBank, banks] : kWhyNotSaved) {
    std::vector<std::string> names;
    for (const UnsavedBank& bank : report.unsaved) {
      if (bank.reason == reason) names.push_back(bank.name);
    }
    const int code = names.size() == 1 ? oneBank : banks;
    if (tellUnsaved && !names.empty()) paragraphs.push_back(FillIn(text(code), Joined(names, "\n")));
  }
  if (!paragraphs.empty()) PrintErrorText(Joined(paragraphs, "\n\n"));
}

// The first patch of the installed "Initial" bank, or else the defaults that a new instance holds.
void LoadInitialRecord(const CZelModuleInstance& instance) {
  // The defaults go in first, so they remain when ReadBankFile() yields no bank.
  GetInitialPatchRecord() = SharePatch(CollectPatchRecord(instance));
  if (const auto bank = ReadBankFile(CZelFolders::Instance().script + '/' + kInitialBankName + kBankExtension)) {
    GetInitialPatchRecord() = bank->patches.front();
  }
}

}  // namespace

CPatchManager& CPatchManager::Instance() {
  static CPatchManager manager;
  return manager;
}

void CPatchManager::LoadBanks(CZelModuleInstance& instance) {
  instances_.push_back(&instance);
  if (instances_.size() != 1) return;
  // Before any bank is made, since new banks are filled from this record.
  LoadInitialRecord(instance);
  clipboard_ = GetInitialPatchRecord();
  // Banks that could not be saved are still here, and get another chance.
  bool allRead = true;
  if (banks_.empty()) {
    ScannedBanks scan = ScanBankFolders();
    // The files and the taken-over entries are kept along with the banks, since each later save is
    // given all three.
    banks_ = std::move(scan.banks);
    ownFiles_ = std::move(scan.files);
    takenOver_ = std::move(scan.takenOver);
    allRead = scan.allRead;
  }
  // A scan that finds nothing still leaves one bank, which the clamping setters and CurrentBank()
  // rely on.
  if (banks_.empty()) banks_.emplace_back();

  const std::vector<std::string> names = GetBankNames();
  const auto last = std::ranges::find(names, GT::GetIniProfile().ReadString(kLastBankSetting, ""));
  // Both lists start at the first patch of the bank last used, or of the first bank when that name
  // is gone.
  for (List& list : lists_) list.at = {last == names.end() ? 0 : static_cast<int>(last - names.begin()), 0};
  CUiThreadTimer::Instance().push(this);
  // Last, since the host may open another instance while the message waits.
  if (!allRead) ReportTextCode(kCodeReadFileError);
}

bool CPatchManager::Release(const CZelModuleInstance& instance) {
  // A history may refer to the instance, which LoadPatch() hands to PushHistory(), so each bank
  // lets go of it here.
  for (CPatchBank& bank : banks_) bank.ForgetInstance(instance);
  std::erase(instances_, &instance);
  if (!instances_.empty()) return true;
  CUiThreadTimer::Instance().remove(this);
  const SaveReport report = qvl::SaveAllBanks(banks_, ownFiles_, takenOver_);
  unsaved_ = report.unsaved;
  // The save may have given the bank another name.
  GT::GetIniProfile().WriteString(kLastBankSetting, GetCurrentVersion().name);
  TellOfSave(report, true);
  if (!unsaved_.empty()) return false;
  banks_.clear();
  lists_ = {};
  return true;
}

bool CPatchManager::SaveAllBanks() {
  const SaveReport report = qvl::SaveAllBanks(banks_, ownFiles_, takenOver_);
  // Before the box, which would name what the editors do not show yet.
  if (!report.renamed.empty()) {
    for (CZelModuleInstance* instance : instances_) RefreshPatchViews(instance, kMainList);
  }
  // Compared with the last save before unsaved_ is replaced. After A and B failed, A alone stays
  // quiet, but A and C bring a box that names both. With nothing unsaved this is true, and there
  // is nothing to tell.
  const bool unsavedBefore = std::ranges::all_of(
      report.unsaved, [&](const UnsavedBank& bank) { return std::ranges::find(unsaved_, bank) != unsaved_.end(); });
  unsaved_ = report.unsaved;
  TellOfSave(report, !unsavedBefore);
  return unsaved_.empty();
}

void CPatchManager::OnTimer() {
  if (++tickCount_ < kTicksBetweenSaves) return;
  tickCount_ = 0;
  SaveAllBanks();
}

std::vector<std::string> CPatchManager::GetBankNames() const {
  std::vector<std::string> names;
  for (const CPatchBank& bank : banks_) names.push_back(bank.Current().name);
  return names;
}

std::vector<std::string> CPatchManager::OtherBankNames(PatchList list) const {
  std::vector<std::string> names = GetBankNames();
  names.erase(names.begin() + GetCurrentBankIndex(list));
  return names;
}

CPatchBankVersion& CPatchManager::GetCurrentVersion(int bank, PatchList list) {
  return (bank == kCurrent ? CurrentBank(list) : banks_[bank]).Current();
}

SharedPatch& CPatchManager::GetPatchRecord(int patch, PatchList list) {
  return CurrentBank(list).Current().patches[patch == kCurrent ? GetPatchIndex(list) : patch];
}

std::vector<PatchLocation> CPatchManager::FindPatchesByCategory(int category) const {
  std::vector<PatchLocation> found;
  for (int bank = 0; bank < GetBankCount(); ++bank) {
    for (int patch = 0; patch < kPatchesPerBank; ++patch) {
      if (GetPatchCategory(*banks_[bank].Current().patches[patch]) == category) found.push_back({bank, patch});
    }
  }
  return found;
}

void CPatchManager::SetCurrentBankIndex(PatchList list, int bank) {
  // Needs at least one bank, or the upper bound would fall below the lower. With three banks, 7
  // becomes 2.
  lists_[list].at.bank = std::clamp(bank, 0, GetBankCount() - 1);
}

void CPatchManager::SetPatchIndex(PatchList list, int patch) {
  lists_[list].at.patch = std::clamp(patch, 0, kPatchesPerBank - 1);
}

void CPatchManager::SyncFromBuffers(const CZelModuleInstance& instance) {
  const CBufferAccessor& buffers = GetBufferAccessor(instance.context);
  // A number that the instance lacks leaves that part of the position as it was.
  if (buffers.bankId) SetCurrentBankIndex(kMainList, buffers.bankId->GetNumber());
  if (buffers.patchId) SetPatchIndex(kMainList, buffers.patchId->GetNumber());
}

void CPatchManager::LoadPatch(CZelModuleInstance& instance, bool startNewVersion, int patch) {
  // Pushed before the load, while the instance still holds its old sound.
  if (startNewVersion) CurrentBank(kMainList).PushHistory(&instance);
  ApplyPatchData(*GetPatchRecord(patch), instance);
  // The main list's position goes into the instance's own buffers, where SyncFromBuffers() finds
  // it again.
  const CBufferAccessor& buffers = GetBufferAccessor(instance.context);
  if (buffers.bankId) instance.context.SetNumber(*buffers.bankId, GetCurrentBankIndex(kMainList), true);
  if (buffers.patchId) instance.context.SetNumber(*buffers.patchId, GetPatchIndex(kMainList), true);
}

void CPatchManager::StorePatch(const CZelModuleInstance& instance, bool startNewVersion, int patch) {
  if (startNewVersion) PushCurrentBankHistory(kMainList);
  // Puts a new record in the slot; versions in the history that share the old one keep it.
  GetPatchRecord(patch) = SharePatch(CollectPatchRecord(instance));
}

void CPatchManager::InsertPatch(SharedPatch patch, PatchList list) {
  PushCurrentBankHistory(list);
  CurrentBank(list).Current().Insert(GetPatchIndex(list), std::move(patch));
}

void CPatchManager::MovePatch(int from, int to, PatchList list) {
  // Checked before the history is pushed, so a move that changes nothing adds no step to undo.
  if (!IsPatchIndex(from) || !IsPatchIndex(to) || from == to) return;
  PushCurrentBankHistory(list);
  CPatchBankVersion& bank = CurrentBank(list).Current();
  // Held here because Erase() takes it out of its slot. `to` counts the slots after that removal,
  // so it is where the patch ends up.
  SharedPatch moved = bank.patches[from];
  bank.Erase(from);
  bank.Insert(to, std::move(moved));
}

bool CPatchManager::AddBank(CPatchBankVersion bank) {
  // A name that cannot be stored gives way to the initial bank's, and either is then made unique
  // among the banks.
  const auto name = MakeUniqueBankName(IsStorableBankName(bank.name) ? bank.name : kInitialBankName, GetBankNames());
  if (!name) return false;
  bank.name = *name;
  banks_.emplace_back(std::move(bank));
  SetCurrentBankIndex(kMainList, GetBankCount() - 1);
  return true;
}

bool CPatchManager::NewBank() {
  if (AddBank({})) return true;
  ReportTextCode(kCodeReadFileError);
  return false;
}

void CPatchManager::Undo(PatchList list) { Travel(&CPatchBank::Undo, list); }
void CPatchManager::Redo(PatchList list) { Travel(&CPatchBank::Redo, list); }

// The step may bring back a name that another bank has taken since, and two banks must never share a file.
void CPatchManager::Travel(void (CPatchBank::*step)(), PatchList list) {
  CPatchBank& bank = CurrentBank(list);
  // The fallback when no free variant is left: the bank held this name until now, so no other bank
  // has it.
  const std::string nameBefore = bank.Current().name;
  (bank.*step)();
  // The bank's own name is left out of the comparison, or it would clash with itself at each step.
  bank.Current().name = MakeUniqueBankName(bank.Current().name, OtherBankNames(list)).value_or(nameBefore);
}

void CPatchManager::SetPatchControl(IPatchListControl* control, PatchList list) {
  lists_[list].patchControl = control;
  if (!control) return;
  for (CPatchBank& bank : banks_) bank.ClearHistory();
}

void CPatchManager::RefreshPatchControl(PatchList list) const {
  if (IPatchListControl* control = GetPatchControl(list)) control->CloseList();
}

void CPatchManager::EditBankName(PatchList list) const {
  if (IBankNameControl* control = GetBankNameControl(list)) control->EditName();
}

}  // namespace qvl
