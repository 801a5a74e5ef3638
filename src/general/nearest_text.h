// Finds what the user meant by a typed text. A text counts as a number when it begins with one.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qvl::GT {

// Numbers by value, then words without regard to case.
bool LessNumberFirst(std::string_view a, std::string_view b);
// Case decides ties only.
bool LessNoCase(std::string_view a, std::string_view b);
unsigned ByteDistance(std::string_view a, std::string_view b);
double TextDistance(std::string_view a, std::string_view b);

// The nearer of the text's two neighbours among the sorted entries; 0 for an empty list.
int FindNearestIndex(std::string_view text, std::span<const std::string> entries);

}  // namespace qvl::GT
