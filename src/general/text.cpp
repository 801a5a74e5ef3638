#include "general/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <istream>

namespace qvl::GT {
namespace {

// The ampersand comes last, so that nothing is decoded twice.
constexpr struct {
  std::string_view entity;
  std::string_view character;
} kEntities[] = {{"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};

std::string ShiftLetters(std::string_view source, char from, char to) {
  std::string result(source);
  for (char& character : result) {
    if (character >= from && character <= from + ('z' - 'a')) character = static_cast<char>(character - from + to);
  }
  return result;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Bytes from 80h up are parts of characters, not blanks.
bool IsBlank(char byte) { return static_cast<uint8_t>(byte) <= ' '; }

void Unescape(std::string& item) {
  constexpr std::string_view kLetters = "\\cse";
  constexpr std::string_view kMeanings[] = {"\\", ",", " ", ""};
  for (size_t at = item.find('\\'); at != item.npos && at + 1 < item.size(); at = item.find('\\', at + 1)) {
    if (const size_t kind = kLetters.find(item[at + 1]); kind != kLetters.npos) item.replace(at, 2, kMeanings[kind]);
  }
}

// A lead byte: how many trail bytes follow it, and the range of the first of them. The others run from 80h to BFh.
struct Lead {
  int trailCount, low, high;
};

constexpr Lead LeadOf(uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
  if (byte >= 0xE0 && byte <= 0xEF) return {2, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF};
  if (byte >= 0xF0 && byte <= 0xF4) return {3, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF};
  return {0, 0, 0};
}

// The character that begins at a byte: its code and its bytes, of which an ill-formed one has only the first.
struct Character {
  char32_t code;
  size_t size;
  bool wellFormed;
};

Character DecodeAt(std::string_view text, size_t at) {
  const auto first = static_cast<uint8_t>(text[at]);
  const Lead lead = LeadOf(first);
  char32_t code = first & (0x7F >> lead.trailCount);
  int taken = 1;
  for (; taken <= lead.trailCount && at + taken < text.size(); ++taken) {
    const auto trail = static_cast<uint8_t>(text[at + taken]);
    if (trail < (taken == 1 ? lead.low : 0x80) || trail > (taken == 1 ? lead.high : 0xBF)) break;
    code = code << 6 | (trail & 0x3F);
  }
  const bool wellFormed = first < 0x80 || (lead.trailCount > 0 && taken == lead.trailCount + 1);
  return {code, wellFormed ? static_cast<size_t>(taken) : 1, wellFormed};
}

// The C0 and C1 control characters and DEL.
constexpr bool IsControl(char32_t code) { return code < ' ' || (code >= 0x7F && code < 0xA0); }

}  // namespace

std::string ClampCharacters(std::string_view text, char32_t low, char32_t high) {
  constexpr char32_t kIllFormed = 0xFFFD;
  std::string clamped;
  for (size_t at = 0; at < text.size();) {
    const Character character = DecodeAt(text, at);
    clamped += static_cast<char>(std::clamp(character.wellFormed ? character.code : kIllFormed, low, high));
    at += character.size;
  }
  return clamped;
}

std::string ShowControlCharacters(std::string_view text) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const Character character = DecodeAt(text, at);
    const std::string_view bytes = text.substr(at, character.size);
    shown += character.wellFormed && !IsControl(character.code) ? std::string(bytes) : ClampCharacters(bytes, ' ', '~');
    at += character.size;
  }
  return shown;
}

std::string FormatString(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = FormatStringV(format, arguments);
  va_end(arguments);
  return text;
}

std::string FormatStringV(const char* format, va_list arguments) {
  char text[509] = {};
  if (format) std::vsnprintf(text, sizeof text, format, arguments);
  return text;
}

std::string ReplaceAll(std::string_view source, std::string_view search, std::string_view replacement) {
  std::string result;
  for (size_t at; !search.empty() && (at = source.find(search)) != source.npos;) {
    result.append(source.substr(0, at)).append(replacement);
    source.remove_prefix(at + search.size());
  }
  return result.append(source);
}

std::string UnescapeXml(std::string_view source) {
  std::string text(source);
  if (source.find('&') == source.npos) return text;
  for (const auto& [entity, character] : kEntities) text = ReplaceAll(text, entity, character);
  return text;
}

std::string ConvertNewlines(std::string_view source, std::string_view lineEnd) {
  return ReplaceAll(ReplaceAll(ReplaceAll(source, "\r\n", "\n"), "\r", "\n"), "\n", lineEnd);
}

std::string Trim(std::string_view source) {
  const size_t first = source.find_first_not_of(kWhiteSpace);
  return first == source.npos ? ""
                              : std::string(source.substr(first, source.find_last_not_of(kWhiteSpace) + 1 - first));
}

std::string ToUpper(std::string_view source) { return ShiftLetters(source, 'a', 'A'); }

std::string ToLower(std::string_view source) { return ShiftLetters(source, 'A', 'a'); }

int CompareNoCase(std::string_view a, std::string_view b) { return Sign(ToUpper(a).compare(ToUpper(b))); }

int CompareNoCaseThenCase(std::string_view a, std::string_view b) {
  const int order = CompareNoCase(a, b);
  return order != 0 ? order : Sign(a.compare(b));
}

std::istream& ReadLine(std::istream& stream, std::string& line) {
  if (std::getline(stream, line) && line.ends_with('\r')) line.pop_back();
  return stream;
}

void ParseStringList(std::string_view text, std::vector<std::string>& items) {
  while (!text.empty()) {
    std::string_view item = text.substr(0, text.find(','));
    text.remove_prefix(std::min(item.size() + 1, text.size()));
    while (!item.empty() && IsBlank(item.front())) item.remove_prefix(1);
    while (!item.empty() && IsBlank(item.back())) item.remove_suffix(1);
    if (!item.empty()) items.emplace_back(item);
  }
}

void ParseEscapedStringList(std::string_view text, std::vector<std::string>& items) {
  const size_t earlier = items.size();
  ParseStringList(text, items);
  std::for_each(items.begin() + earlier, items.end(), Unescape);
}

}  // namespace qvl::GT
