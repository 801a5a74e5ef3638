#include "uiframework/definitions/attribute_reader.h"

#include <algorithm>

#include "general/numbers.h"
#include "winui/text_out_window.h"

namespace qvl {

bool IZelErrorSource::ReportError(std::string_view message) const {
  GetTextOutWindow().Printf("%s : %s\n", std::string(message).c_str(), DescribeForErrors().c_str());
  return false;
}

bool IZelErrorSource::ReportError(std::string_view message, std::string_view detail) const {
  constexpr size_t kLongestDetail = 400;
  GetTextOutWindow().Write(std::string(message) + " : " + DescribeForErrors() + " : " +
                           std::string(detail.substr(0, kLongestDetail)) + '\n');
  return false;
}

bool ReadAttributes(CZelAttributes& attributes, const IZelErrorSource& source,
                    std::initializer_list<CZelAttributeRule> rules) {
  for (auto attribute = attributes.begin(); attribute != attributes.end();) {
    const auto* rule = std::ranges::find(rules, attribute->tag, &CZelAttributeRule::tag);
    if (rule == rules.end()) {
      ++attribute;
      continue;
    }
    if (const std::string error = rule->read(attribute->text); !error.empty())
      return source.ReportError(error, attribute->text);
    attribute = attributes.erase(attribute);
  }
  return true;
}

namespace attr {
namespace {

std::string Invalid(std::string_view tag, std::string_view message) {
  return message.empty() ? std::string(tag) + " is invalid." : std::string(message);
}

bool ScanCoordinates(const std::string& text, int32_t& x, int32_t& y) {
  constexpr int32_t kLimit = 32767;
  return GT::ScanIntPair(text, x, y) && std::min(x, y) >= -kLimit && std::max(x, y) <= kLimit;
}

}  // namespace

Rule Check(std::string_view tag, std::function<bool(const std::string&)> read, std::string_view message) {
  return {tag,
          [=, read = std::move(read)](const std::string& text) { return read(text) ? "" : Invalid(tag, message); }};
}

Rule Take(std::string_view tag, std::function<void(const std::string&)> read) {
  return {tag, [read = std::move(read)](const std::string& text) {
            read(text);
            return std::string();
          }};
}

Rule Text(std::string_view tag, std::string& target) {
  return Take(tag, [&target](const std::string& text) { target = text; });
}

Rule XmlText(std::string_view tag, std::string& target) {
  return Take(tag, [&target](const std::string& text) { target = GT::UnescapeXml(text); });
}

Rule Int(std::string_view tag, int32_t& number, std::string_view message) {
  return Check(
      tag, [&number](const std::string& text) { return GT::ScanInt(text, number); }, message);
}

Rule IntInRange(std::string_view tag, int32_t& number, int32_t min, int32_t max, std::string_view rangeMessage,
                std::string_view message) {
  return {tag, [=, &number](const std::string& text) {
            if (!GT::ScanInt(text, number)) return Invalid(tag, message);
            return number >= min && number <= max ? "" : Invalid(tag, rangeMessage);
          }};
}

Rule Flag(std::string_view tag, bool& flag) {
  return Check(tag, [&flag](const std::string& text) {
    int32_t number = 0;
    if (!GT::ScanInt(text, number)) return false;
    flag = number != 0;
    return true;
  });
}

Rule Bit(std::string_view tag, bool& flag, std::string_view rangeMessage, std::string_view message) {
  return {tag, [=, &flag](const std::string& text) {
            int32_t number = 0;
            if (!GT::ScanInt(text, number)) return Invalid(tag, message);
            flag = number != 0;
            if (number == 0 || number == 1) return std::string();
            return rangeMessage.empty() ? std::string(tag) + " must be 0 or 1." : std::string(rangeMessage);
          }};
}

Rule IntList(std::string_view tag, std::vector<int32_t>& numbers) {
  return Check(tag, [&numbers](const std::string& text) { return GT::ParseIntList(text, numbers); });
}

Rule Color(std::string_view tag, GT::CColor& color, std::string_view message) {
  return Check(
      tag, [&color](const std::string& text) { return GT::ParseColor(text, color); }, message);
}

Rule Point(std::string_view tag, GT::CPoint& point, std::string_view message) {
  return Check(
      tag, [&point](const std::string& text) { return ScanCoordinates(text, point.x, point.y); }, message);
}

Rule Size(std::string_view tag, GT::CSize& size) {
  return Check(tag, [&size](const std::string& text) { return ScanCoordinates(text, size.cx, size.cy); });
}

}  // namespace attr

}  // namespace qvl
