// Mouse, wheel and key events as views receive them, and how they are made from what a window reports.
#pragma once

#include <optional>
#include <span>

#include "general/geometry.h"
#include "platform/window.h"

namespace qvl::UL {

// Bits. In key events from the host, kRightButton stands for its separate control key.
enum Modifier : int { kShift = 1, kCtrl = 2, kRightButton = 4, kAlt = 8 };

// Keys that have no character. Every other key keeps its own code: letters upper-case from a window, as typed from the
// host.
enum KeyCode : int {
  kKeyUp = 256,
  kKeyDown,
  kKeyLeft,
  kKeyRight,
  kKeyHome,
  kKeyEnd,
  kKeyPageUp,
  kKeyPageDown,
  kKeyReturn,
  kKeyEscape,
  kKeyBackspace,
  kKeyDelete,
  kKeyTab,
  kKeyF1,
  kKeyPad0 = kKeyF1 + 12,
  kKeyPadDecimal = kKeyPad0 + 10,
  kKeyPadPlus,
  kKeyPadMinus,
  kKeyPadMultiply,
  kKeyPadDivide,
};

struct CKeyEvent {
  enum Kind { kPressed = 1, kReleased = 2 };

  bool IsArrow() const { return key >= kKeyUp && key <= kKeyRight; }

  Kind kind = kPressed;
  int key = 0;
  int modifiers = 0;
};

// Where a move event lies when the pointer has left the window.
inline constexpr GT::CPoint kLeavePoint{-2147483647, -2147483647};

struct CMouseEvent {
  enum Kind { kPress, kRelease, kDoubleClick, kMove };

  bool IsPress() const { return kind == kPress || kind == kDoubleClick; }

  Kind kind = kMove;
  GT::CPoint point;
  int modifiers = 0;
};

struct CWheelInfo {
  // Whole notches only, rounded towards zero.
  int Notches() const { return static_cast<int>(steps); }

  double steps = 0;  // Positive away from the user.
  GT::CPoint point;
  int modifiers = 0;
};

// Consecutive keys of another numbering, and the code of the first.
struct KeyRun {
  int first;
  int count;
  KeyCode code;
};

std::optional<int> FindKeyCode(std::span<const KeyRun> runs, int key);

int GetModifierKeys(platform::ModifierKeys keys);
int TranslateVirtualKey(int virtualKey);
CKeyEvent MakeKeyEvent(const platform::KeyInput& input);
CMouseEvent MakeMouseEvent(platform::MouseMessage message, GT::CPoint point, platform::ModifierKeys keys);
CWheelInfo MakeWheelInfo(int delta, GT::CPoint point, platform::ModifierKeys keys);

}  // namespace qvl::UL
