/*
 * Builds nested menus from a flat list of texts, by a table of divisions, by a delimiter in the
 * texts, or in groups of equal size. The builders walk the items in order and keep a pointer to
 * the submenu being filled, starting again from the top menu for the next group or item. Leaf()
 * makes the commands for all three.
 */
#include "uiframework/views/item_menu.h"

#include "general/numbers.h"
#include "general/text.h"

namespace qvl {
namespace {

using UL::CMenuItem;
using UL::CMenuItems;

constexpr int kGroupSize = 32;

// An empty text would make a separator, and every later item would get the wrong number.
CMenuItem Leaf(std::string_view text) { return CMenuItem::Command(text.empty() ? " " : std::string(text)); }

bool IsSubmenuNamed(const CMenuItem& item, std::string_view name) { return item.isSubmenu && item.text == name; }

CMenuItems& AddSubmenu(CMenuItems& list, std::string_view name) {
  return list.emplace_back(CMenuItem::Submenu(std::string(name))).submenu;
}

}  // namespace

// "12" gives 12. An empty division reads as a null character and gives no count, and so does "-3",
// which then names a submenu.
std::optional<int> DivisionCount(const std::string& division) {
  int32_t count = 0;
  const bool isCount = division[0] >= '0' && division[0] <= '9' && GT::ScanDecimal(division, count);
  return isCount ? std::optional(std::max(count, 0)) : std::nullopt;
}

CMenuItems DivideItemMenuByTable(CZelItemTexts items, std::span<const std::string> divisions) {
  CMenuItems menu;
  CMenuItems* list = &menu;
  // Names go one level deeper until a count fills the list and returns to the top: ">A", ">B", "2"
  // puts two items in A > B. Items beyond the last count are left out.
  for (const std::string& division : divisions) {
    if (const std::optional<int> count = DivisionCount(division)) {
      for (int left = *count; left > 0 && !items.empty(); --left, items = items.subspan(1))
        list->push_back(Leaf(items.front()));
      list = &menu;
      continue;
    }
    const std::string name = division.empty() ? "" : division.substr(1);
    const auto found = std::ranges::find_if(*list, [&](const CMenuItem& item) { return IsSubmenuNamed(item, name); });
    list = found != list->end() ? &found->submenu : &AddSubmenu(*list, name);
  }
  return menu;
}

CMenuItems DivideItemMenuByDelimiter(CZelItemTexts items, std::string_view delimiter) {
  CMenuItems menu;
  for (std::string_view text : items) {
    CMenuItems* list = &menu;
    // With "/" as delimiter, "Bass/Soft" puts Soft in the submenu Bass. The delimiter must not be
    // empty, as an empty one is found again without end.
    for (size_t end; (end = text.find(delimiter)) != text.npos; text.remove_prefix(end + delimiter.size())) {
      const std::string_view name = text.substr(0, end);
      // Looks at the last entry alone: joining an earlier submenu would put this item before
      // others and upset the numbering.
      list = !list->empty() && IsSubmenuNamed(list->back(), name) ? &list->back().submenu : &AddSubmenu(*list, name);
    }
    list->push_back(Leaf(text));
  }
  return menu;
}

CMenuItems DivideItemMenuByCount(CZelItemTexts items, int offset) {
  const int count = static_cast<int>(items.size());
  const bool numbered = offset == 0 || offset == 1;
  // Pads the labels to the width of the highest number: 100 items from 1 on give width 3 and "
  // 1...", " 33...", " 65...", " 97...". The minimum of 1 keeps an empty list from measuring "-1".
  const int width = numbered ? static_cast<int>(std::to_string(std::max(offset + count - 1, 1)).size()) : 0;
  CMenuItems menu;
  for (int index = 0; index < count; ++index) {
    if (index % kGroupSize == 0)
      AddSubmenu(menu, numbered ? GT::FormatString("%*d...", width, offset + index) : items[index] + "...");
    menu.back().submenu.push_back(Leaf(items[index]));
  }
  UL::CollapseSingleChildSubmenus(menu);
  return menu;
}

}  // namespace qvl
