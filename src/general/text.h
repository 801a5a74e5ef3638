// Functions on UTF-8 text. They hold no state, and none depends on the host's locale.
#pragma once

#include <cstdarg>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Has the compiler check the arguments against the format.
#define QVL_PRINTF(formatIndex, firstArgument) __attribute__((format(gnu_printf, formatIndex, firstArgument)))

namespace qvl::GT {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// As printf, but of at most 508 bytes.
QVL_PRINTF(1, 2) std::string FormatString(const char* format, ...);
std::string FormatStringV(const char* format, va_list arguments);

// Text that was put in is not searched again. An empty search text replaces nothing.
std::string ReplaceAll(std::string_view source, std::string_view search, std::string_view replacement);
// The five predefined XML entities.
std::string UnescapeXml(std::string_view source);
std::string ConvertNewlines(std::string_view source, std::string_view lineEnd = "\r\n");

std::string Trim(std::string_view source);
// ASCII letters only.
std::string ToUpper(std::string_view source);
std::string ToLower(std::string_view source);

// -1, 0 or 1.
int CompareNoCase(std::string_view a, std::string_view b);
int CompareNoCaseThenCase(std::string_view a, std::string_view b);

// True for every byte of a character but its first.
constexpr bool IsTrailByte(char byte) { return (byte & 0xC0) == 0x80; }

// One byte for each character: its code brought into low..high, which lie within 0..FFh. So a character beyond takes
// one byte however many it has, and so does each byte that begins no well-formed character (a stray trail byte, a lead
// byte without all its trail bytes, an overlong form, a surrogate, a code beyond U+10FFFF).
std::string ClampCharacters(std::string_view text, char32_t low, char32_t high);
// Keeps each character that prints and fits the others as a typed name is fitted, into blank..tilde: a control
// character below a blank becomes a blank; DEL, a C1 control and a byte that begins no character become a tilde. So
// no byte of it ends a C string or breaks a line, and the rest reads as it was.
std::string ShowControlCharacters(std::string_view text);

// Up to a line feed, without it and without a carriage return before it.
std::istream& ReadLine(std::istream& stream, std::string& line);

// Appends the items between commas, trimmed, without the empty ones.
void ParseStringList(std::string_view text, std::vector<std::string>& items);
// In each item, then, \c stands for a comma, \s for a blank, \e for nothing and \\ for a backslash.
void ParseEscapedStringList(std::string_view text, std::vector<std::string>& items);

}  // namespace qvl::GT
