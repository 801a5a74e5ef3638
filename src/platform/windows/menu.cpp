/*
 * Builds a popup menu from nested entries, shows it and returns the chosen command, or -1 if there
 * is none. The UI lock is given up while the menu is open, because the system then runs a message
 * loop whose window messages need it.
 */
#include "platform/ui_lock.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/message_window.h"
#include "platform/windows/modal_wait.h"
#include "platform/windows/wide_text.h"

namespace qvl::platform::dialogs {
namespace {

// Added to each command because TrackPopupMenu() returns 0 when nothing is chosen. Command 0
// becomes item 1000 and is turned back into 0.
constexpr int kFirstCommand = 1000;
constexpr int kRowsInAColumn = 40;

using Menu = std::unique_ptr<HMENU__, decltype([](HMENU menu) { DestroyMenu(menu); })>;

// A single ampersand would underline the next letter.
std::wstring Label(const std::string& text) {
  std::wstring label;
  for (wchar_t character : ToWide(text)) label.append(character == L'&' ? 2 : 1, character);
  return label;
}

Menu Build(const std::vector<MenuEntry>& entries) {
  Menu menu(CreatePopupMenu());
  if (!menu) return nullptr;
  UINT position = 0;
  for (const MenuEntry& entry : entries) {
    UINT flags = (entry.enabled ? 0 : MF_GRAYED) | (entry.checked ? MF_CHECKED : 0);
    // Positions 40, 80 and so on begin a new column. Separators count as rows.
    if (position != 0 && position % kRowsInAColumn == 0) flags |= MF_MENUBARBREAK;
    UINT_PTR item = kFirstCommand + entry.command;
    if (entry.kind == MenuEntry::Kind::kSeparator) flags |= MF_SEPARATOR;
    if (entry.kind == MenuEntry::Kind::kSubmenu) {
      flags |= MF_POPUP;
      // Once appended, a submenu is destroyed with its parent, so it must leave its own smart
      // pointer.
      item = reinterpret_cast<UINT_PTR>(Build(entry.submenu).release());
      if (item == 0) return nullptr;
    }
    AppendMenuW(menu.get(), flags, item, Label(entry.text).c_str());
    // The group is this one item, so the marks of the others stay.
    if (entry.current) CheckMenuRadioItem(menu.get(), position, position, position, MF_BYPOSITION);
    ++position;
  }
  return menu;
}

// A menu needs an owner on the calling thread, which the host's main window need not be.
class StandInOwner final : public MessageWindow {
 public:
  StandInOwner() { Create(nullptr, "", WS_POPUP, 0, {}, nullptr); }

 private:
  std::optional<LRESULT> OnMessage(UINT, WPARAM, LPARAM) override { return std::nullopt; }
};

}  // namespace

int TrackMenu(const std::vector<MenuEntry>& entries, Point position, WindowHandle owner) {
  const Menu menu = Build(entries);
  if (!menu) return -1;
  HWND window = static_cast<HWND>(owner);
  std::optional<StandInOwner> standIn;
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) window = standIn.emplace().Hwnd();
  const ModalWait wait;
  int chosen = 0;
  {
    const UiUnlock unlock;
    chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, position.x, position.y, 0,
                            window, nullptr);
  }
  return chosen < kFirstCommand || wait.WasCutShort() ? -1 : chosen - kFirstCommand;
}

}  // namespace qvl::platform::dialogs
