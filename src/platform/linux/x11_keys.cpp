/*
 * Looks each key event up twice: once with its modifiers, for the character typed, and once
 * without, for the virtual key. A table of symbol ranges gives the virtual key, and arithmetic on
 * the symbol gives the character.
 */
#include "platform/linux/x11_keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fontconfig/fontconfig.h>

namespace qvl::platform {
namespace {

// Maps consecutive symbols, both ends included, to consecutive virtual keys, so the two must run
// in the same order: XK_c is 'A' + 2, which is 'C'.
struct KeyRun {
  KeySym first;
  KeySym last;
  int virtualKey;
};

// Home has entries of its own because X numbers it just before Left, not after End.
constexpr KeyRun kKeyRuns[] = {
    {XK_a, XK_z, 'A'},
    {XK_A, XK_Z, 'A'},
    {XK_0, XK_9, '0'},
    {XK_KP_0, XK_KP_9, kVkPad0},
    {XK_F1, XK_F12, kVkF1},
    {XK_Left, XK_Down, kVkLeft},
    {XK_KP_Left, XK_KP_Down, kVkLeft},
    {XK_Page_Up, XK_End, kVkPageUp},
    {XK_KP_Page_Up, XK_KP_End, kVkPageUp},
    {XK_Home, XK_Home, kVkHome},
    {XK_KP_Home, XK_KP_Home, kVkHome},
    {XK_BackSpace, XK_Tab, kVkBackspace},
    {XK_Return, XK_Return, kVkReturn},
    {XK_KP_Enter, XK_KP_Enter, kVkReturn},
    {XK_Escape, XK_Escape, kVkEscape},
    {XK_space, XK_space, kVkSpace},
    {XK_Insert, XK_Insert, kVkInsert},
    {XK_Delete, XK_Delete, kVkDelete},
    {XK_KP_Delete, XK_KP_Delete, kVkDelete},
    {XK_KP_Multiply, XK_KP_Divide, kVkPadMultiply},
};

int ToVirtualKey(KeySym symbol) {
  for (const KeyRun& run : kKeyRuns) {
    if (symbol >= run.first && symbol <= run.last) return run.virtualKey + static_cast<int>(symbol - run.first);
  }
  return 0;
}

// The character of a key symbol, or 0. Latin-1 symbols are their own code, and Unicode ones lie at a fixed distance.
FcChar32 ToCharacter(KeySym symbol) {
  constexpr KeySym kUnicodeSymbols = 0x1000000;
  if ((symbol >= XK_space && symbol <= XK_asciitilde) || (symbol >= XK_nobreakspace && symbol <= XK_ydiaeresis)) {
    return static_cast<FcChar32>(symbol);
  }
  // Keypad symbols follow the order of ASCII from '*' to '9': XK_KP_5 lies 11 after
  // XK_KP_Multiply, and '*' + 11 is '5'.
  if (symbol >= XK_KP_Multiply && symbol <= XK_KP_9) return static_cast<FcChar32>('*' + symbol - XK_KP_Multiply);
  return symbol > kUnicodeSymbols + XK_ydiaeresis && symbol <= kUnicodeSymbols + 0x10FFFF
             ? static_cast<FcChar32>(symbol - kUnicodeSymbols)
             : 0;
}

}  // namespace

ModifierKeys ToModifierKeys(unsigned state) {
  return {.shift = (state & ShiftMask) != 0, .control = (state & ControlMask) != 0, .alt = (state & Mod1Mask) != 0};
}

KeyInput ToKeyInput(XKeyEvent& event) {
  KeySym symbol = NoSymbol;
  char ignored[8];
  XLookupString(&event, ignored, sizeof ignored, &symbol, nullptr);
  // Keypad keys keep the looked-up symbol, so Num Lock decides between a digit and Home or an
  // arrow. Others take the unshifted one, so that Shift+1 still finds '1' in the table.
  KeyInput key{.down = event.type == KeyPress,
               .virtualKey = ToVirtualKey(IsKeypadKey(symbol) ? symbol : XLookupKeysym(&event, 0)),
               .modifiers = ToModifierKeys(event.state)};
  const FcChar32 character = ToCharacter(symbol);
  if (character != 0 && !key.modifiers.control && !key.modifiers.alt) {
    FcChar8 bytes[FC_UTF8_MAX_LEN];
    key.text.assign(reinterpret_cast<const char*>(bytes), FcUcs4ToUtf8(character, bytes));
  }
  return key;
}

}  // namespace qvl::platform
