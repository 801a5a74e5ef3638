/*
 * Lets the user pick a category, then a patch in it, through values that the controls share.
 * Choosing a category writes its number; the patch list compares that number with the one it last
 * listed and searches again when they differ. Selecting a patch moves the main list's position in
 * the patch manager, and loading it is a separate step. A further value says which of the two
 * lists holds the keyboard, and a pulse value announces selections.
 */
#include "editor/controls/category_choosers.h"

#include <utility>

#include "patches/patch_id.h"
#include "uiframework/resources/resource_manager.h"
#include "uiframework/views/root_panel.h"
#include "winui/tip_bar.h"

namespace qvl {
namespace {

constexpr int kRhythmMode = 1;
constexpr int kRestMilliseconds = 400;

// The main list's position doubles as the cursor of the category list: SelectEntry writes it, and
// drawing, paging and the arrow keys read it back.
PatchLocation CurrentLocation() {
  const CPatchManager& manager = CPatchManager::Instance();
  return {manager.GetCurrentBankIndex(kMainList), manager.GetPatchIndex(kMainList)};
}

}  // namespace

bool CChooserControl::OnValuesChanged(CZelChanges changes) {
  const bool concerned = CGridListControl::OnValuesChanged(changes);
  if (OwnsKeyboard() && !HasFocus()) SetFocus(true);
  return concerned;
}

// Taking the focus writes this control's number first, so the other chooser no longer counts as
// owner and can let go. A loss of focus is ignored while the control is open and the value still
// names it.
void CChooserControl::SetFocus(bool focus) {
  if (focus) GetValueRefBuffer(focusReference_).SetNumberClamped(self_);
  if (focus || !OwnsKeyboard()) CGridListControl::SetFocus(focus);
}

bool CChooserControl::HandleKey(const UL::CKeyEvent& event) {
  const bool zooms = event.key == 'K' && event.modifiers == UL::kCtrl;
  if (zooms) GetRootPanel().EnterZoomMode();
  // Tab doesn't move the focus itself. It writes the other chooser's number, and that control
  // takes the focus in OnValuesChanged when it finds itself named.
  if (event.key == UL::kKeyTab)
    Signal(*this, focusReference_, self_ == kCategories ? kPatches : kCategories, self_ == kCategories);
  return zooms || event.key == UL::kKeyTab;
}

// A missing name table must fail here, because Draw and Choose use names_ without a check.
bool CCategoryControl::ReadDefinition(CZelAttributes& attributes) {
  return ReadGridDefinition(attributes) &&
         ReadAttributes(attributes, *this,
                        {attr::Resource("categoryTableRef", names_, "Unable to find stringTableRef.")}) &&
         (names_ || ReportError("categoryTableRef must be specified.")) && CheckCounts(kReferenceCount);
}

void CCategoryControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(Extent())) return;
  for (int category = 0; category < names_->GetCount(); ++category) {
    DrawCell(info, Grid().CellRect(category), names_->GetEntry(category), category == Chosen());
  }
}

// Takes any index: -1 from a click beside the cells, or a cell past the last name, changes
// nothing. Choosing the current category again sends no signal.
void CCategoryControl::Choose(int category) {
  if (category >= 0 && category < names_->GetCount() && category != Chosen()) Signal(*this, kChosen, category, true);
}

bool CCategoryControl::OnMouse(const UL::CMouseEvent& event) {
  if (!event.IsPress() || !Concerns(event)) return false;
  if (!HasFocus()) SetFocus(true);
  Choose(Grid().IndexAt(event.point).value_or(-1));
  return true;
}

bool CCategoryControl::HandleKey(const UL::CKeyEvent& event) {
  if (event.IsArrow()) {
    // An arrow chooses at once instead of moving a separate cursor, so an open patch list follows
    // every step.
    Choose(Grid().IndexOf(Grid().Neighbour(Chosen(), event.key)));
  } else if (event.key == UL::kKeyEscape) {
    Signal(*this, kOpenFlag, 0, true);
  } else {
    return CChooserControl::HandleKey(event);
  }
  return true;
}

bool CCategoryControl::Open() {
  // Opening comes first, since a closed control never counts as owner of the keyboard.
  CChooserControl::Open();
  SetFocus(true);
  SeizeFocus();
  const bool isRhythm = GetValueRefBuffer(kSoundMode).GetNumber() == kRhythmMode;
  // A rhythm sound is listed under the fixed rhythm set category, whatever its category value
  // says.
  Choose(isRhythm ? kRhythmSetCategory : GetValueRefBuffer(kCategoryOfSound).GetNumber());
  return true;
}

// The manager is synchronised before listing, because ListPatches looks up the manager's current
// patch to decide which page to show.
bool CCategoryPatchControl::Open() {
  CPatchManager::Instance().SyncFromBuffers(GetInstance());
  ListPatches();
  return CChooserControl::Open();
}

void CCategoryPatchControl::Close() {
  // The flag ensures that just a tip shown by this control is hidden, and hidden once.
  if (std::exchange(tipShown_, false)) UL::GetTipBar().Show(false);
  resting_.Stop();
  CChooserControl::Close();
}

// A closed list ignores a new category, as Open lists the patches afresh.
void CCategoryPatchControl::UpdateFromValues() {
  if (IsOpen() && GetValueRefBuffer(kChosen).GetNumber() != listedCategory_) ListPatches();
}

void CCategoryPatchControl::ListPatches() {
  listedCategory_ = GetValueRefBuffer(kChosen).GetNumber();
  entries_ = CPatchManager::Instance().FindPatchesByCategory(listedCategory_);
  // Rounds up: 161 entries give (161 + 79) / 80 = 3 pages, and an empty list gives 0.
  GetValueRefBuffer(kPageCount).SetIndexClamped(static_cast<int32_t>(entries_.size() + kPageSize - 1) / kPageSize);
  // Turns to the page of the current patch, so entry 85 selects page 1. If the patch isn't in this
  // category, the first page is shown.
  GetValueRefBuffer(kPage).SetIndexClamped(FindCurrentEntry().value_or(0) / kPageSize);
  // For the views after this one that show the page.
  for (Reference reference : {kPageCount, kPage}) GetContext().MarkChanged(GetValueRefBuffer(reference));
}

bool CCategoryPatchControl::OnValuesChanged(CZelChanges changes) {
  const bool concerned = CChooserControl::OnValuesChanged(changes);
  // Lowered after the base class has handled the change, so that the next selection can raise the
  // pulse from 0 to 1 again.
  GetValueRefBuffer(kPulse).SetNumber(0);
  return concerned;
}

std::optional<PatchLocation> CCategoryPatchControl::EntryAt(std::optional<int> cell) const {
  // With 85 entries, page 1 starts at 80 and fills cells 0 to 4; cell 5 would be entry 85 and
  // yields nothing.
  if (!cell || FirstOnPage() + *cell >= std::ssize(entries_)) return std::nullopt;
  const PatchLocation entry = entries_[FirstOnPage() + *cell];
  return entry.bank < CPatchManager::Instance().GetBankCount() ? std::optional(entry) : std::nullopt;
}

// The result counts from the start of the whole list, not of the page; callers divide by the page
// size or subtract FirstOnPage.
std::optional<int> CCategoryPatchControl::FindCurrentEntry() const {
  const auto found = std::ranges::find(entries_, CurrentLocation());
  return found == entries_.end() ? std::nullopt : std::optional(static_cast<int>(found - entries_.begin()));
}

void CCategoryPatchControl::SelectEntry(std::optional<int> cell) {
  const std::optional<PatchLocation> entry = EntryAt(cell);
  if (!entry) return;
  CPatchManager::Instance().SetCurrentBankIndex(kMainList, entry->bank);
  CPatchManager::Instance().SetPatchIndex(kMainList, entry->patch);
  Signal(*this, kPulse, 1);
}

void CCategoryPatchControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(Extent())) return;
  for (int cell = 0; cell < kPageSize; ++cell) {
    const std::optional<PatchLocation> entry = EntryAt(cell);
    // Goes on instead of stopping, because an entry whose bank is gone leaves a gap with valid
    // entries after it.
    if (!entry) continue;
    const CPatchBankVersion& bank = CPatchManager::Instance().GetCurrentVersion(entry->bank);
    DrawCell(info, Grid().CellRect(cell), FormatPatchLine(bank, entry->patch), entry == CurrentLocation());
  }
}

bool CCategoryPatchControl::HandleKey(const UL::CKeyEvent& event) {
  const bool withCtrl = event.modifiers == UL::kCtrl;
  if (event.IsArrow()) {
    // Entry 85 is cell 5 while page 1 is shown, but cell 85 on page 0. When the current patch is
    // on another page or not listed, an arrow selects the first cell of the page shown.
    const int cell = FindCurrentEntry().value_or(-1) - FirstOnPage();
    SelectEntry(cell >= 0 && cell < kPageSize ? Grid().IndexOf(Grid().Neighbour(cell, event.key)) : 0);
  } else if (event.key == UL::kKeyReturn || event.key == UL::kKeyEscape) {
    if (event.key == UL::kKeyReturn) LoadCurrentPatch(*this, true);
    Signal(*this, kOpenFlag, 0);
  } else if (event.key == 'O' && withCtrl) {
    LoadCurrentPatch(*this, true);
  } else if (event.key == 'Z' && withCtrl) {
    CPatchManager::Instance().Undo(kMainList);
  } else if (event.key == 'Z' && event.modifiers == (UL::kCtrl | UL::kShift)) {
    // Unhandled keys and Tab return here without a pulse. Ctrl+K, handled by the base class, goes
    // on to the pulse like the keys above.
    CPatchManager::Instance().Redo(kMainList);
  } else if (const bool handled = CChooserControl::HandleKey(event); !handled || event.key == UL::kKeyTab) {
    return handled;
  }
  Signal(*this, kPulse, 1);
  // A closed list hears of no changes, and so would leave the pulse standing.
  GetValueRefBuffer(kPulse).SetNumber(0);
  return true;
}

bool CCategoryPatchControl::OnMouse(const UL::CMouseEvent& event) {
  // Runs before the test of whether the event concerns this control, so moving away also hides the
  // tip. An event at an unchanged position doesn't restart the rest time.
  if (std::exchange(pointer_, event.point) != event.point) {
    if (std::exchange(tipShown_, false)) UL::GetTipBar().Show(false);
    resting_.Start(kRestMilliseconds);
  }
  if (!Concerns(event) || event.kind == UL::CMouseEvent::kMove) return false;
  if (!event.IsPress()) {
    // The release of a drag that began elsewhere belongs to that control.
    const bool own = HasCapture();
    if (own) SetCapture(false);
    return own;
  }
  if (!HasFocus()) SetFocus(true);
  // Capturing the pointer brings the release back here even if it happens outside, where
  // HasCapture then recognises it as this control's own.
  SetCapture(true);
  SelectEntry(Grid().IndexAt(event.point));
  if (event.kind == UL::CMouseEvent::kDoubleClick) LoadCurrentPatch(*this, true);
  return true;
}

bool CCategoryPatchControl::OnTimer() {
  CChooserControl::OnTimer();
  const std::optional<int> cell = Grid().IndexAt(pointer_);
  const std::optional<PatchLocation> entry = resting_.IsExpired() ? EntryAt(cell) : std::nullopt;
  if (!entry) return false;
  // Stopped once an entry is found, so the tip isn't set up again on each tick while the pointer
  // rests. Reading *cell below is valid because EntryAt yields no entry without a cell.
  resting_.Stop();
  const GT::CRect area = Grid().CellRect(*cell);
  UL::CTipBar& tip = UL::GetTipBar();
  tip.SetText(CPatchManager::Instance().GetCurrentVersion(entry->bank).name);
  tip.SetPosition(ToScreen({area.left, area.bottom}) + GT::CPoint{0, 4});
  tip.Show(tipShown_ = true);
  return false;
}

bool CActionButtonControl::ReadDefinition(CZelAttributes& attributes) {
  const auto readAction = [this](const std::string& name) {
    if (name == "incPage") action_ = Action::kIncPage;
    if (name == "decPage") action_ = Action::kDecPage;
    if (name == "readCategoryPatch") action_ = Action::kReadCategoryPatch;
  };
  if (!CZelButtonControl::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this, {attr::Take("action", readAction)}))
    return false;
  // An unknown action name matches none of the tests above and ends here. Turning a page needs two
  // values, the page and the page count; loading needs one.
  if (action_ == Action::kNone) return ReportError("action is invalid.");
  return GetValueRefCount() >= (action_ == Action::kReadCategoryPatch ? 1 : 2) ||
         ReportError("Value references are necessary.");
}

void CActionButtonControl::OnPress(const UL::CMouseEvent&) {
  if (action_ == Action::kReadCategoryPatch) {
    LoadCurrentPatch(*this, true);
    return Signal(*this, 0, 0);
  }
  const int step = action_ == Action::kIncPage ? 1 : -1;
  CZelValue& page = GetValueRefBuffer(0);
  // The sum is made in 64 bits so that it can't overflow. On the last of 3 pages, 2 + 1 is clamped
  // back to 2, which equals the current page, so nothing is written.
  const int32_t target = ClampIndex(int64_t{page.GetIndex()} + step, GetValueRefBuffer(1).GetIndex());
  if (target != page.GetIndex()) WriteIndex(page, target, true);
}

}  // namespace qvl
