/*
 * Shows the names of the current patch, bank and rhythm key and lets the user change them by menu,
 * wheel or keys. The patch and bank displays work through one shared patch manager: they bring it
 * in line with their instance's values, change the position there, then load the patch or signal
 * the change. The rhythm key display reads and writes a single named value instead. A menu may
 * close the control that opened it, so the code asks whether it is still open before it goes on.
 */
#include "editor/controls/name_controls.h"

#include "editor/controls/patch_browsing.h"
#include "patches/patch_id.h"
#include "uiframework/error_output.h"
#include "uiframework/resources/resource_manager.h"
#include "winui/popup_menu.h"

namespace qvl {
namespace {

// One manager serves the instances together, so it may still hold another one's position. That is
// why the patch display syncs it before a menu or a step.
CPatchManager& Manager() { return CPatchManager::Instance(); }

// Shift, not Ctrl, makes the steps large, and "useWheel" does not reverse them.
class CRhythmKeyNameWheelOperator final : public CZelSingleWheelOperator {
 public:
  using CZelSingleWheelOperator::CZelSingleWheelOperator;

  int32_t GetStep(const UL::CWheelInfo& wheel) const override {
    return wheel.Notches() * (wheel.modifiers & UL::kShift ? 10 : 1);
  }
};

// Key 0 is A0. The odd keys at both ends join their neighbouring octaves.
std::string OctaveGroup(int key) {
  // Key 3 is C1: (3 + 9) / 12 = 1. Keys 0 to 2 give 0 and join octave 1, and key 87, C8, gives 8
  // and joins octave 7.
  const int octave = (key + 9) / 12;
  return octave <= 1 ? "A0-B1" : octave >= 7 ? "C7-C8" : GT::FormatString("C%d-B%d", octave, octave);
}

}  // namespace

bool CPatchNameControl::ReadDefinition(CZelAttributes& attributes) {
  GT::CPoint numberCorner, bankCorner, nonActiveCorner, nonActiveFarCorner;
  GT::CSize numberSize, bankSize;
  if (!CZelDisplayControl::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {attr::Point("patchIdPosition", numberCorner), attr::Size("patchIdSize", numberSize),
                       attr::XmlText("patchIdSuffix", numberSuffix_), attr::Point("bankNamePosition", bankCorner),
                       attr::Size("bankNameSize", bankSize), attr::Point("nonActiveAreaPosition", nonActiveCorner),
                       attr::Point("nonActiveAreaSize", nonActiveFarCorner), attr::Int("patchType", patchType_)})) {
    return false;
  }
  numberArea_ = GT::CRect::At(numberCorner, numberSize);
  bankArea_ = GT::CRect::At(bankCorner, bankSize);
  // Despite its name, "nonActiveAreaSize" is used as the far corner, not as a size.
  nonActiveArea_ = GT::CRect::FromPoints(nonActiveCorner, nonActiveFarCorner);
  return true;
}

// An empty rectangle stands for everything the control paints. The number and the bank may lie
// outside its own rectangle, so their areas are added.
void CPatchNameControl::Invalidate(const GT::CRect& rect) {
  CZelDisplayControl::Invalidate(rect.IsEmpty() ? rect_.Union(Placed(numberArea_)).Union(Placed(bankArea_)) : rect);
}

void CPatchNameControl::Draw(UL::CDrawInfo& info) {
  const CZelSingleTextOperator& text = GetTextOperator();
  // With one value for the text, value 1 is the unread one, the number is value 2 and the bank
  // value 3. Even a text without character counts takes up one value.
  const int number = std::max<int>(1, text.GetCharCounts().size()) + 1;
  const int bank = number + 1;
  // The number and the bank are drawn with the text's own writer. Without a valid one, both are
  // left out.
  if (const int writer = text.GetTextWriterIndex(); writer >= 0 && writer < text.GetTextWriterCount()) {
    if (bank < GetValueRefCount() && info.IsVisible(Placed(bankArea_))) {
      // The stored bank index may lie beyond the banks that exist now.
      const int index = ClampIndex(GetValueRefBuffer(bank).GetIndex(), Manager().GetBankCount());
      text.GetTextWriter(writer).DrawText(info, Placed(bankArea_), Manager().GetCurrentVersion(index).name);
    }
    if (number < GetValueRefCount() && info.IsVisible(Placed(numberArea_))) {
      text.GetTextWriter(writer).DrawText(info, Placed(numberArea_),
                                          FormatPatchId(GetValueRefBuffer(number).GetIndexClamped(), numberSuffix_));
    }
  }
  CZelDisplayControl::Draw(info);
}

// Also true for any `patchType_` but 0, which makes the display one that cannot be used to choose.
// Giving up the focus is a side effect that the callers rely on, so the call must stay even where
// its result is dropped.
bool CPatchNameControl::Ignores(GT::CPoint point) {
  const bool nonActive = Placed(nonActiveArea_).Contains(point);
  if (nonActive) SetFocus(false);
  return nonActive || patchType_ != 0;
}

bool CPatchNameControl::OnMouse(const UL::CMouseEvent& event) {
  if (CZelDisplayControl::OnMouse(event)) {
    Ignores(event.point);
    return true;
  }
  // The order matters: an event that does not concern the control must not cost it the focus,
  // while in the non-active area any event does, not just a press.
  if (!Concerns(event) || Ignores(event.point) || !event.IsPress()) return false;
  SetFocus(true);
  Manager().SyncFromBuffers(GetInstance());
  const bool chosen = Manager().ShowPatchMenu(GetPointBelowText());
  // The press is used up, but a closed control must neither take the focus nor load.
  if (!IsOpen()) return true;
  SetFocus(true);
  if (chosen) LoadCurrentPatch(*this, false);
  return chosen;
}

bool CPatchNameControl::OnWheel(const UL::CWheelInfo& wheel) {
  return !Ignores(wheel.point) && CZelDisplayControl::OnWheel(wheel);
}

void CPatchNameControl::StepIndex(int32_t delta) {
  // The patch type is tested again, because the arrow keys come here without passing through
  // `Ignores`.
  if (delta == 0 || patchType_ != 0) return;
  Manager().SyncFromBuffers(GetInstance());
  Manager().SetPatchIndex(kMainList, Manager().GetPatchIndex(kMainList) + delta);
  LoadCurrentPatch(*this, false);
}

bool CPatchBankNameControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelDisplayControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this, {attr::Int("role", role_)});
}

void CPatchBankNameControl::UpdateFromValues() {
  // It is refreshed as it closes too, and the banks may have gone by then.
  if (!IsOpen()) return;
  GetTextOperator().SetTextWriterIndex(0);
  SetText(Manager().GetCurrentVersion(CPatchManager::kCurrent, List()).name);
}

// The base opens first, since `UpdateFromValues` does nothing on a closed control. The sync comes
// before the name is read, or the name could be that of another instance's bank.
bool CPatchBankNameControl::Open() {
  CZelDisplayControl::Open();
  Manager().SyncFromBuffers(GetInstance());
  Manager().SetBankNameControl(this, List());
  UpdateFromValues();
  return true;
}

// Another instance's control may have taken this one's place with the manager.
void CPatchBankNameControl::Close() {
  if (Manager().GetBankNameControl(List()) == this) Manager().SetBankNameControl(nullptr, List());
  CZelDisplayControl::Close();
}

void CPatchBankNameControl::SignalChange() {
  // A control with fewer than two values sets those it has.
  for (int flag = 0; flag < std::min(GetValueRefCount(), 2); ++flag)
    GetContext().SetNumber(GetValueRefBuffer(flag), 1, false);
  Signal(*this, 0, 1);
}

bool CPatchBankNameControl::OnMouse(const UL::CMouseEvent& event) {
  if (CZelDisplayControl::OnMouse(event)) return true;
  if (!editable_ || !event.IsPress() || !Concerns(event)) return false;
  const bool chosen = Manager().ShowBankMenu(List());
  if (!IsOpen()) return true;
  // The signal goes out even if nothing was chosen. The result alone tells the two cases apart.
  SignalChange();
  return chosen;
}

void CPatchBankNameControl::StepIndex(int32_t delta) {
  if (delta == 0) return;
  Manager().SetCurrentBankIndex(List(), Manager().GetCurrentBankIndex(List()) + delta);
  SignalChange();
}

bool CPatchBankNameControl::ApplyText(const std::string& text) {
  const bool renamed = Manager().RenameBank(text, List());
  if (!renamed) ReportTextCode(kCodeRenamePatchBankError);
  // A refused name is signalled too.
  if (IsOpen()) SignalChange();
  return renamed;
}

std::unique_ptr<CZelSingleWheelOperator> CRhythmKeyNameControl::CreateWheelOperator() {
  return std::make_unique<CRhythmKeyNameWheelOperator>(*this);
}

// Each change is written as a finished edit, whatever the caller says. The comparison is with the
// raw index, not the clamped one, so choosing the end key still corrects a stored value that lies
// beyond it.
void CRhythmKeyNameControl::SetIndex(int32_t index, bool) {
  if (Key() && index != Key()->GetIndex()) WriteIndex(*Key(), index, true);
}

bool CRhythmKeyNameControl::OnMouse(const UL::CMouseEvent& event) {
  if (CZelDisplayControl::OnMouse(event)) return true;
  if (!event.IsPress() || !Concerns(event)) return false;
  if (!HasFocus()) SetFocus(true);
  HoldButtonDuring([this] { ShowKeyMenu(); });
  return true;
}

bool CRhythmKeyNameControl::OnWheel(const UL::CWheelInfo& wheel) {
  // At key 0 a step down is clamped to 0 and writes nothing, so the index stays the same and the
  // event counts as unused.
  const int32_t before = GetIndex();
  return CZelDisplayControl::OnWheel(wheel) && GetIndex() != before;
}

bool CRhythmKeyNameControl::OnKey(const UL::CKeyEvent& event) {
  const int32_t before = GetIndex();
  // A release changes no index, so it is passed on as the base answered it.
  return CZelDisplayControl::OnKey(event) && (event.kind == UL::CKeyEvent::kReleased || GetIndex() != before);
}

void CRhythmKeyNameControl::ShowKeyMenu() {
  const CZelStringTable* keyNames = FindResource<CZelStringTable>("rhythmKeyTable");
  if (!Key() || !keyNames) return;
  UL::CMenuItems menu;
  // One command for each index, in rising order, so that the number the menu returns is the index
  // itself. Leaving out a key would shift those after it.
  for (int index = 0; index < GetCount(); ++index) {
    const int key = Key()->GetDefinition().IndexToNumber(index);
    const CZelValue* tone = GetContext().FindValue(GT::FormatString("fm.rhy.t[%d].toneName", key));
    // The keys rise, so an octave's keys come in one run and a new submenu starts where the group
    // changes.
    if (menu.empty() || menu.back().text != OctaveGroup(index))
      menu.push_back(UL::CMenuItem::Submenu(OctaveGroup(index)));
    // A key whose tone has no value is still listed, with an empty tone name.
    menu.back().submenu.push_back(
        UL::CMenuItem::Command(keyNames->GetEntry(key) + "  " + (tone ? tone->GetString() : "")));
  }
  const int chosen = UL::CPopupMenu::TrackByIndex(menu, Key()->GetIndex(), GetPointBelowText());
  if (chosen >= 0 && IsOpen()) SetIndex(chosen, true);
}

}  // namespace qvl
