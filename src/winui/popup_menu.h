// Menus that are built, shown and answered within one call. Call with the UI lock held.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "general/geometry.h"

namespace qvl::UL {

// A submenu, a separator (no text) or a command. Commands are numbered from 0, depth first, disabled ones included.
struct CMenuItem {
  static CMenuItem Command(std::string text, bool enabled = true, bool checked = false) {
    return {.text = std::move(text), .enabled = enabled, .checked = checked};
  }
  static CMenuItem Separator() { return {}; }
  static CMenuItem Submenu(std::string text, std::vector<CMenuItem> items = {}, bool enabled = true) {
    return {.text = std::move(text), .isSubmenu = true, .submenu = std::move(items), .enabled = enabled};
  }

  bool IsCommand() const { return !isSubmenu && !text.empty(); }

  std::string text;
  bool isSubmenu = false;
  std::vector<CMenuItem> submenu;
  bool enabled = true;
  bool checked = false;
};

using CMenuItems = std::vector<CMenuItem>;
// An item's position on each level, from the top one down. Positions count separators too.
using CMenuPath = std::vector<int>;

// Wherever a list holds nothing but one submenu, that submenu's items take its place.
void CollapseSingleChildSubmenus(CMenuItems& items);
// Empty when there is no such command.
CMenuPath FindCommandPath(const CMenuItems& items, int number);

// Both calls return the chosen command's number, or -1. The point is on the screen; without one the menu opens beside
// the pointer. The editor may be closed while they wait, and they then return -1.
class CPopupMenu {
 public:
  // The items along `path` get a bullet, and the path of the choice replaces it.
  static int Track(const CMenuItems& items, CMenuPath& path, std::optional<GT::CPoint> point = std::nullopt);
  static int TrackByIndex(const CMenuItems& items, int current, std::optional<GT::CPoint> point = std::nullopt);
};

inline CPopupMenu GetPopupMenu() { return {}; }

}  // namespace qvl::UL
