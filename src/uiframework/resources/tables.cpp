/*
 * Reads number and text tables from their "table" attribute and finds numbers in them. A
 * definition that yields no entry is refused, because the clamped lookups need at least one.
 */
#include "uiframework/resources/tables.h"

#include "general/numbers.h"
#include "general/text.h"

namespace qvl {

bool CZelIntegerTable::ReadDefinition(CZelAttributes& attributes) {
  return CZelResource::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this, {{"table", [this](const std::string& text) { return Append(text); }}}) &&
         (!rows_.empty() || ReportError("Number table has no element."));
}

// Gives the error text, or an empty one on success. "0|1,2|3|4" becomes the rows {0, 1} and {2, 3,
// 4}, so GetNumber(1) is 2 and GetIndex(4) is 1.
std::string CZelIntegerTable::Append(const std::string& text) {
  if (text.find('|') == text.npos) {
    std::vector<int32_t> numbers;
    if (!GT::ParseIntList(text, numbers)) return "Number 1D table has invalid element.";
    for (int32_t number : numbers) rows_.push_back({number});
    return {};
  }
  std::vector<std::string> items;
  GT::ParseStringList(text, items);
  for (const std::string& item : items) {
    if (!GT::ParseIntList(GT::ReplaceAll(item, "|", ","), rows_.emplace_back()))
      return "Number table has invalid element.";
  }
  return {};
}

// The first row that holds the number wins when several do.
int32_t CZelIntegerTable::GetIndex(int32_t number) const {
  const auto found =
      std::ranges::find_if(rows_, [number](const auto& row) { return std::ranges::count(row, number) != 0; });
  return static_cast<int32_t>(found - rows_.begin());
}

bool CZelStringTable::ReadDefinition(CZelAttributes& attributes) {
  // XML entities are undone before the list is split, so they can stand for characters of the
  // list's own syntax.
  const auto append = [this](const std::string& text) { GT::ParseEscapedStringList(GT::UnescapeXml(text), entries_); };
  return CZelResource::ReadDefinition(attributes) && ReadAttributes(attributes, *this, {attr::Take("table", append)}) &&
         (!entries_.empty() || ReportError("String table has no element."));
}

}  // namespace qvl
