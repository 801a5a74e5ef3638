/*
 * Controls whose input touches more than one parameter, or whose look depends on a switch. They
 * keep nearly everything in the parameter values themselves: the tone buttons of a group agree
 * because they read the same active tone and the same mask of linked tones. Where two values
 * change together, the order of the writes keeps them consistent for whoever follows them.
 */
#include "editor/controls/parameter_controls.h"

#include <bit>
#include <utility>

namespace qvl {
namespace {

enum ToneReference { kActiveTone, kLinkedTones };
constexpr int32_t kAllTones = 0b1111;

}  // namespace

bool CToneSelectButton::ReadDefinition(CZelAttributes& attributes) {
  std::string activePath, linkedPath;
  if (!CZelButtonControl::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {attr::Text("activeValueRef", activePath), attr::Text("stateValueRef", linkedPath),
                       attr::IntInRange("id", id_, 0, 3, "id must be 0 through 3.")})) {
    return false;
  }
  // Added in the order of `ToneReference`, by which the other methods find them.
  AddValueRef(activePath);
  AddValueRef(linkedPath);
  return true;
}

void CToneSelectButton::UpdateFromValues() {
  const bool linked = GetValueRefBuffer(kLinkedTones).GetNumber() >> id_ & 1;
  // Pair 0 is an unlinked tone, 1 a linked one, 2 the linked and active one. The pressed picture
  // is the second of its pair, so the active tone held down is state 5.
  const int pair = !linked ? 0 : GetValueRefBuffer(kActiveTone).GetNumber() != id_ ? 1 : 2;
  SetState(2 * pair + IsOn());
}

void CToneSelectButton::OnRelease(const UL::CMouseEvent& event) {
  if (!IsPointerInside()) return;
  const int32_t own = 1 << id_;
  // Bits beyond the four tones are dropped, or they would upset the test for the last one.
  int32_t linked = GetValueRefBuffer(kLinkedTones).GetNumber() & kAllTones;
  int32_t active = id_;
  // A plain click leaves this tone alone linked, Ctrl adds it, Shift toggles it, and both together
  // link all four. Except with Shift, this tone becomes the active one.
  switch (event.modifiers & (UL::kShift | UL::kCtrl)) {
    case 0: linked = own; break;
    case UL::kCtrl: linked |= own; break;
    case UL::kShift:
      // The last one stays.
      if (linked != own) linked ^= own;
      active = ClampIndex(GetValueRefBuffer(kActiveTone).GetNumber(), 4);
      // If the active tone has just been unlinked, the lowest linked one takes over: with tones 1
      // and 2 linked and 1 active, Shift on 1 leaves 0b0100 and makes 2 active. The mask is never
      // 0 here, so a bit is found.
      if (!(linked >> active & 1)) active = std::countr_zero(static_cast<uint32_t>(linked));
      break;
    default: linked = kAllTones;
  }
  // The mask goes first, so the active tone is already linked when it is written.
  GetContext().SetNumber(GetValueRefBuffer(kLinkedTones), linked, true);
  WriteNumber(GetValueRefBuffer(kActiveTone), active, true);
}

bool CWaveIdControl::IsStereoPair(std::string_view a, std::string_view b) {
  // The colon stays in the rest, and a name without one becomes empty and pairs with nothing.
  // "12:PianoL" and "13:PianoR" leave ":PianoL" and ":PianoR", which differ only in the last
  // letter. The length test comes first, since an empty name has no last letter.
  const auto withoutNumber = [](std::string_view name) { return name.substr(std::min(name.find(':'), name.size())); };
  a = withoutNumber(a);
  b = withoutNumber(b);
  return a.size() >= 3 && a.size() == b.size() && a.starts_with(b.substr(0, b.size() - 1)) &&
         std::min(a.back(), b.back()) == 'L' && std::max(a.back(), b.back()) == 'R';
}

// Without what the control-click needs, it is still a chooser.
bool CWaveIdControl::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelComboControl::ReadDefinition(attributes)) return false;
  if (GetValueRefCount() != 2) ReportError("valueRef count must be 2.");
  if (!GetTextOperator().GetStringTable()) ReportError("stringTableRef is necessary.");
  return true;
}

std::optional<int32_t> CWaveIdControl::FindPartner() const {
  const CZelStringTable* names = GetTextOperator().GetStringTable();
  if (!names || GetValueRefCount() < 2) return std::nullopt;
  // The partner is sought for the second value's wave, and the click writes it to the first.
  const int32_t wave = GetValueRefBuffer(1).GetIndex();
  // Wave 0 is its own partner, so a control-click copies it.
  if (wave == 0) return 0;
  if (wave < 0 || wave >= names->GetCount()) return std::nullopt;
  for (int32_t neighbour : {wave - 1, wave + 1}) {
    if (IsStereoPair(names->GetEntry(wave), names->GetEntry(neighbour))) return neighbour;
  }
  return std::nullopt;
}

bool CWaveIdControl::OnMouse(const UL::CMouseEvent& event) {
  if (event.modifiers != UL::kCtrl) return CZelComboControl::OnMouse(event);
  if (!event.IsPress() || !Concerns(event)) return false;
  if (const std::optional<int32_t> partner = FindPartner()) WriteIndex(GetValueRefBuffer(), *partner, true);
  // Used up even without a partner, so that a control-click does not open the chooser.
  return true;
}

bool CRangeSliderControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelSliderControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this, {attr::Bit("role", isUpper_, "role is invalid.")}) &&
         (GetValueRefCount() >= 2 || ReportError("lower/upper value references are necessary."));
}

CZelValue& CRangeSliderControl::GetValueRefBuffer(int index) const {
  // For the upper slider the first two values change places, so index 0 is the slider's own end
  // and 1 the other, whichever role it has. A negative index counts as 0 there.
  return CZelSliderControl::GetValueRefBuffer(isUpper_ && index < 2 ? 1 - std::max(index, 0) : index);
}

// The other end gives way first, so that the range is never upside down, and its edit ends with ours.
void CRangeSliderControl::SetIndex(int32_t index, bool final) {
  CZelValue& other = GetValueRefBuffer(1);
  // With the range 40 to 60, dragging the lower end to 70 first writes 70 to the upper one.
  // Dragging back to 50 leaves the upper at 70.
  const bool pushes = isUpper_ ? index < other.GetIndex() : index > other.GetIndex();
  if (pushes && (final || index != GetIndex())) {
    WriteIndex(other, index, false);
    hasPushed_ = true;
  }
  // The flag outlives the single push, so the other end's edit is finished even if the drag ends
  // where nothing is pushed. Clearing it finishes that edit once.
  if (final && std::exchange(hasPushed_, false)) WriteIndex(other, other.GetIndex(), true);
  CZelSliderControl::SetIndex(index, final);
}

bool CSwSliderControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  // Every value it can switch to is checked, not just the current one: each needs at least two
  // positions for the slider to move between.
  return CSwitched::Create(instance, parent) &&
         (AllDefinitions([](const CZelValueDefinition& definition) { return definition.GetIndexCount() > 1; }) ||
          ReportError("Referred value range must be greater than 1."));
}

void CSwDisplayControl::UpdateFromValues() {
  CZelDisplayControl::UpdateFromValues();
  CZelSingleTextOperator& shown = GetTextOperator();
  const int32_t index = GetValueRefBuffer().GetIndex();
  shown.SetTextWriterIndex(0);
  // Switched on, it shows a picture and no text; switched off, the plain text and no picture. The
  // index is clamped only for the picture, so that a bitmap with too few states shows its last
  // one.
  shown.SetText(IsSwitchedOn() ? "" : shown.FormatPlainly(index));
  shown.SetPictorialState(IsSwitchedOn() ? std::optional(ClampIndex(index, shown.GetPictureCount())) : std::nullopt);
}

}  // namespace qvl
