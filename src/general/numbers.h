// Numbers written as text. Integers have 32 bits and are read as C's "%i" reads them: after any white space, with an
// optional sign, as hexadecimal after "0x", octal after "0", else decimal, and up to the first character that does not
// fit. A failed scan leaves its result alone. Lists are appended to, and keep what was read before an error.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qvl::GT {

// Reads one integer from the front of `text` and removes it there. Base 0 goes by the prefix.
bool TakeInt(std::string_view& text, int32_t& value, int base = 0);
// Reads integers that are each followed directly by a comma; returns how many.
int ScanInts(std::string_view text, std::span<int32_t> values);

bool ScanInt(std::string_view text, int32_t& value);
bool ScanDecimal(std::string_view text, int32_t& value);
bool ScanIntPair(std::string_view text, int32_t& first, int32_t& second);
// Also reads hexadecimal fixed point, such as 0x1.8.
bool ScanDouble(std::string_view text, double& value);

// 0 for what cannot be read.
int32_t ParseInt(std::string_view text);

// Comma-separated; an empty item is an error.
bool ParseIntList(std::string_view text, std::vector<int32_t>& values);
// One or two digits a byte, separated by spaces.
bool ParseHexBytes(std::string_view text, std::vector<uint8_t>& bytes);
// 255 for a character that is no digit.
int HexDigitValue(char character);

}  // namespace qvl::GT
