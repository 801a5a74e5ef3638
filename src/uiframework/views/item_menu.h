// Three ways to divide a long list into submenus. In each, command n of the menu stands for item n.
#pragma once

#include <span>
#include <string>

#include "winui/popup_menu.h"

namespace qvl {

using CZelItemTexts = std::span<const std::string>;

// A division that begins with a digit is a count of items, and ends a group. Any other names a submenu of the group,
// after one marker character.
UL::CMenuItems DivideItemMenuByTable(CZelItemTexts items, std::span<const std::string> divisions);
// What stands before a delimiter names a submenu, which neighbouring items share.
UL::CMenuItems DivideItemMenuByDelimiter(CZelItemTexts items, std::string_view delimiter);
// Groups of 32. With an offset of 0 or 1 a group is labelled with its first number, else with its first text.
UL::CMenuItems DivideItemMenuByCount(CZelItemTexts items, int offset);

// The count that a division gives, if it gives one.
std::optional<int> DivisionCount(const std::string& division);

}  // namespace qvl
