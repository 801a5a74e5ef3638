/*
 * Turns what a window reports into the events that views receive. Virtual keys are looked up in a
 * table of runs and mouse messages in a table by position, while one function builds the modifier
 * bits for all three kinds of event.
 */
#include "winui/events.h"

namespace qvl::UL {
namespace {

using namespace platform;

// Within a run a key keeps its distance from the first, so both numberings must go up in the same
// order: the run of two at kVkPageUp ends at kKeyPageDown.
constexpr KeyRun kVirtualKeys[] = {
    {kVkUp, 1, kKeyUp},
    {kVkDown, 1, kKeyDown},
    {kVkLeft, 1, kKeyLeft},
    {kVkRight, 1, kKeyRight},
    {kVkHome, 1, kKeyHome},
    {kVkEnd, 1, kKeyEnd},
    {kVkPageUp, 2, kKeyPageUp},
    {kVkReturn, 1, kKeyReturn},
    {kVkEscape, 1, kKeyEscape},
    {kVkBackspace, 1, kKeyBackspace},
    {kVkDelete, 1, kKeyDelete},
    {kVkTab, 1, kKeyTab},
    {kVkF1, 12, kKeyF1},
    {kVkPad0, 10, kKeyPad0},
    {kVkPadDecimal, 1, kKeyPadDecimal},
    {kVkPadAdd, 1, kKeyPadPlus},
    {kVkPadSubtract, 1, kKeyPadMinus},
    {kVkPadMultiply, 1, kKeyPadMultiply},
    {kVkPadDivide, 1, kKeyPadDivide},
};

}  // namespace

int GetModifierKeys(ModifierKeys keys) {
  return (keys.shift ? kShift : 0) | (keys.control ? kCtrl : 0) | (keys.alt ? kAlt : 0);
}

std::optional<int> FindKeyCode(std::span<const KeyRun> runs, int key) {
  for (const auto& [first, count, code] : runs) {
    if (key >= first && key < first + count) return code + key - first;
  }
  return std::nullopt;
}

// A key outside the table, such as a letter, passes through with its own number.
int TranslateVirtualKey(int virtualKey) { return FindKeyCode(kVirtualKeys, virtualKey).value_or(virtualKey); }

CKeyEvent MakeKeyEvent(const KeyInput& input) {
  return {input.down ? CKeyEvent::kPressed : CKeyEvent::kReleased, TranslateVirtualKey(input.virtualKey),
          GetModifierKeys(input.modifiers)};
}

CMouseEvent MakeMouseEvent(MouseMessage message, GT::CPoint point, ModifierKeys keys) {
  // In the order of MouseMessage.
  constexpr struct {
    CMouseEvent::Kind kind;
    int button;
  } kMeanings[] = {{CMouseEvent::kMove, 0},
                   {CMouseEvent::kPress, 0},
                   {CMouseEvent::kRelease, 0},
                   {CMouseEvent::kDoubleClick, 0},
                   {CMouseEvent::kPress, kRightButton},
                   {CMouseEvent::kRelease, kRightButton},
                   {CMouseEvent::kDoubleClick, kRightButton}};
  // The message itself is the index, unchecked, so a new MouseMessage needs its row at the same
  // position.
  const auto [kind, button] = kMeanings[static_cast<size_t>(message)];
  // The button shares the modifier bits: a right press with control held gives 2 | 4 = 6.
  return {kind, point, GetModifierKeys(keys) | button};
}

CWheelInfo MakeWheelInfo(int delta, GT::CPoint point, ModifierKeys keys) {
  // Dividing as double keeps parts of a notch, so half a notch gives 0.5 steps.
  return {static_cast<double>(delta) / kWheelNotch, point, GetModifierKeys(keys)};
}

}  // namespace qvl::UL
