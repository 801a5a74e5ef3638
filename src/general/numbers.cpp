#include "general/numbers.h"

#include <charconv>
#include <cmath>

#include "general/text.h"

namespace qvl::GT {
namespace {

constexpr int kNoDigit = 255;

void SkipSpace(std::string_view& text) {
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

bool Take(std::string_view& text, char character) {
  if (!text.starts_with(character)) return false;
  text.remove_prefix(1);
  return true;
}

bool HasHexPrefix(std::string_view text) { return text.starts_with("0x") || text.starts_with("0X"); }

int32_t Negated(int32_t value) { return static_cast<int32_t>(0u - static_cast<uint32_t>(value)); }

bool ScanHexFixedPoint(std::string_view digits, double& value) {
  constexpr size_t kFractionDigits = 7;
  const size_t dot = digits.find('.');
  std::string_view wholeDigits = digits.substr(0, dot);
  std::string padded(dot == digits.npos ? "" : digits.substr(dot + 1));
  padded.resize(kFractionDigits, '0');
  std::string_view fractionDigits = padded;
  int32_t whole = 0, fraction = 0;
  if (!TakeInt(wholeDigits, whole, 16) || !TakeInt(fractionDigits, fraction, 16)) return false;
  value = whole + std::ldexp(fraction, -4 * static_cast<int>(kFractionDigits));
  return true;
}

}  // namespace

int HexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  const int lower = character | 0x20;
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : kNoDigit;
}

bool TakeInt(std::string_view& text, int32_t& value, int base) {
  std::string_view rest = text;
  SkipSpace(rest);
  const bool negative = Take(rest, '-');
  if (!negative) Take(rest, '+');
  if ((base == 0 || base == 16) && HasHexPrefix(rest) && rest.size() > 2 && HexDigitValue(rest[2]) != kNoDigit) {
    rest.remove_prefix(2);
    base = 16;
  }
  if (base == 0) base = rest.starts_with('0') ? 8 : 10;
  if (rest.empty() || HexDigitValue(rest[0]) >= base) return false;
  uint32_t bits = 0;
  for (; !rest.empty() && HexDigitValue(rest[0]) < base; rest.remove_prefix(1))
    bits = bits * base + HexDigitValue(rest[0]);
  value = static_cast<int32_t>(negative ? 0u - bits : bits);
  text = rest;
  return true;
}

int ScanInts(std::string_view text, std::span<int32_t> values) {
  int count = 0;
  for (int32_t& value : values) {
    if ((count > 0 && !Take(text, ',')) || !TakeInt(text, value)) break;
    ++count;
  }
  return count;
}

bool ScanInt(std::string_view text, int32_t& value) { return TakeInt(text, value); }

bool ScanDecimal(std::string_view text, int32_t& value) { return TakeInt(text, value, 10); }

bool ScanIntPair(std::string_view text, int32_t& first, int32_t& second) {
  return TakeInt(text, first) && Take(text, ',') && TakeInt(text, second);
}

bool ScanDouble(std::string_view text, double& value) {
  SkipSpace(text);
  const bool negative = Take(text, '-');
  double magnitude = 0;
  if (HasHexPrefix(text)) {
    if (!ScanHexFixedPoint(text.substr(2), magnitude)) return false;
  } else {
    SkipSpace(text);
    Take(text, '+');
    if (std::from_chars(text.data(), text.data() + text.size(), magnitude).ec != std::errc()) return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

int32_t ParseInt(std::string_view text) {
  SkipSpace(text);
  const bool negative = Take(text, '-');
  int32_t value = 0;
  TakeInt(text, value);
  return negative ? Negated(value) : value;
}

bool ParseIntList(std::string_view text, std::vector<int32_t>& values) {
  while (true) {
    const size_t comma = text.find(',');
    int32_t value = 0;
    if (!ScanInt(text.substr(0, comma), value)) return false;
    values.push_back(value);
    if (comma == text.npos) return true;
    text.remove_prefix(comma + 1);
  }
}

bool ParseHexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
  const auto atTokenEnd = [&] { return text.empty() || text[0] == ' '; };
  while (!text.empty()) {
    if (Take(text, ' ')) continue;
    int byte = 0;
    for (int digits = 0; digits < 2 && !atTokenEnd(); ++digits, text.remove_prefix(1)) {
      if (HexDigitValue(text[0]) == kNoDigit) return false;
      byte = byte * 16 + HexDigitValue(text[0]);
    }
    bytes.push_back(static_cast<uint8_t>(byte));
    if (!atTokenEnd()) return false;
  }
  return true;
}

}  // namespace qvl::GT
