// Reads an element's attributes by a table:
//
//   return ReadAttributes(attributes, *this, {attr::Int("width", width_), attr::Color("baseColor", baseColor_)});
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "general/color.h"
#include "general/geometry.h"
#include "uiframework/definitions/element_definition.h"

namespace qvl {

// Whoever is being read, as the error log names it.
class IZelErrorSource {
 public:
  // Both log one line and return false, so that a reader can end with `return ReportError(...)`.
  bool ReportError(std::string_view message) const;
  bool ReportError(std::string_view message, std::string_view detail) const;

 protected:
  ~IZelErrorSource() = default;
  virtual std::string DescribeForErrors() const = 0;
};

struct CZelAttributeRule {
  std::string_view tag;
  // Returns what is wrong with the text, or an empty message.
  std::function<std::string(const std::string& text)> read;
};

// Gives each attribute that has a rule to that rule, in file order, and removes it. The first error is reported with
// the attribute's text and ends the reading.
bool ReadAttributes(CZelAttributes& attributes, const IZelErrorSource& source,
                    std::initializer_list<CZelAttributeRule> rules);

// Rules for the common forms. Without a message of its own, a rule says "<tag> is invalid.".
namespace attr {

using Rule = CZelAttributeRule;

Rule Check(std::string_view tag, std::function<bool(const std::string&)> read, std::string_view message = {});
// For what cannot be wrong.
Rule Take(std::string_view tag, std::function<void(const std::string&)> read);

Rule Text(std::string_view tag, std::string& text);
// With the XML entities turned back into characters.
Rule XmlText(std::string_view tag, std::string& text);
Rule Int(std::string_view tag, int32_t& number, std::string_view message = {});
Rule IntInRange(std::string_view tag, int32_t& number, int32_t min, int32_t max, std::string_view rangeMessage,
                std::string_view message = {});
// Any number but 0 is true.
Rule Flag(std::string_view tag, bool& flag);
// Only 0 and 1 are accepted. Without a message of its own, it says "<tag> must be 0 or 1.".
Rule Bit(std::string_view tag, bool& flag, std::string_view rangeMessage = {}, std::string_view message = {});
Rule IntList(std::string_view tag, std::vector<int32_t>& numbers);
Rule Color(std::string_view tag, GT::CColor& color, std::string_view message = {});
// Coordinates so large that sums of them could overflow are invalid.
Rule Point(std::string_view tag, GT::CPoint& point, std::string_view message = {});
Rule Size(std::string_view tag, GT::CSize& size);

}  // namespace attr

}  // namespace qvl
