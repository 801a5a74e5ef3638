/*
 * Turns a tree of items into platform menu entries, shows them and maps the chosen number back to
 * a path. BuildEntries and FindCommand both walk depth first and count nothing but commands, so
 * the number that TrackMenu returns leads to the same item. A change to the order or the test in
 * one must be made in the other too.
 */
#include "winui/popup_menu.h"

#include <span>
#include <utility>

#include "general/app_info.h"
#include "platform/desktop.h"

namespace qvl::UL {
namespace {

using platform::MenuEntry;

constexpr GT::CPoint kBesidePointer{10, 5};

// Counts `remaining` down at each command, while the last element of `path` follows the position
// on the current level. In a list of A and a submenu of B and C, number 2 gives {1, 1}.
bool FindCommand(const CMenuItems& items, int& remaining, CMenuPath& path) {
  path.push_back(0);
  for (const CMenuItem& item : items) {
    if (item.isSubmenu ? FindCommand(item.submenu, remaining, path) : item.IsCommand() && remaining-- == 0) return true;
    ++path.back();
  }
  path.pop_back();
  return false;
}

std::vector<MenuEntry> BuildEntries(const CMenuItems& items, std::span<const int> marks, int& nextCommand) {
  std::vector<MenuEntry> entries;
  for (const CMenuItem& item : items) {
    const bool current = !marks.empty() && marks.front() == std::ssize(entries);
    MenuEntry& entry = entries.emplace_back(MenuEntry{.text = item.text, .enabled = item.enabled, .current = current});
    if (item.isSubmenu) {
      entry.kind = MenuEntry::Kind::kSubmenu;
      // Submenus off the marked path get no marks, so equal positions inside them stay without a
      // bullet.
      entry.submenu = BuildEntries(item.submenu, current ? marks.subspan(1) : marks.first(0), nextCommand);
    } else if (item.IsCommand()) {
      entry.command = nextCommand++;
      entry.checked = item.checked;
    } else {
      entry.kind = MenuEntry::Kind::kSeparator;
    }
  }
  return entries;
}

}  // namespace

void CollapseSingleChildSubmenus(CMenuItems& items) {
  for (CMenuItem& item : items) CollapseSingleChildSubmenus(item.submenu);
  // The inner list is detached first, because the assignment destroys the item that holds it.
  if (items.size() == 1 && items.front().isSubmenu) items = std::exchange(items.front().submenu, {});
}

CMenuPath FindCommandPath(const CMenuItems& items, int number) {
  CMenuPath path;
  if (number >= 0) FindCommand(items, number, path);
  return path;
}

int CPopupMenu::Track(const CMenuItems& items, CMenuPath& path, std::optional<GT::CPoint> point) {
  if (items.empty()) return -1;
  platform::Desktop& desktop = platform::GetDesktop();
  GT::CPoint position = point ? *point : desktop.PointerPosition() + kBesidePointer;
  if (!desktop.IsOnScreen(position)) {
    const GT::CRect work = desktop.WorkArea(position);
    position.x = std::max(work.left, std::min(position.x, work.right));
  }
  int commandCount = 0;
  const int chosen = desktop.TrackMenu(BuildEntries(items, path, commandCount), position, GT::GetAppInfo().mainWindow);
  if (chosen >= 0) path = FindCommandPath(items, chosen);
  return chosen;
}

int CPopupMenu::TrackByIndex(const CMenuItems& items, int current, std::optional<GT::CPoint> point) {
  CMenuPath path = FindCommandPath(items, current);
  return Track(items, path, point);
}

}  // namespace qvl::UL
