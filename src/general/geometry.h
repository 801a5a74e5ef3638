// Positions, sizes and rectangles, their text form in definition files, and rounding.
#pragma once

#include <string_view>

#include "platform/geometry.h"

namespace qvl::GT {

using CPoint = platform::Point;
using CSize = platform::Size;
using CRect = platform::Rect;

// From `begin` up to, but not including, `end`.
template <typename T>
struct CRange {
  T begin{};
  T end{};

  constexpr auto Size() const { return end - begin; }
  constexpr bool Contains(T item) const { return item >= begin && item < end; }
  friend constexpr bool operator==(const CRange&, const CRange&) = default;
};

// Two integers with a comma directly after the first. The first is stored even when the second is missing.
bool ScanLongPairString(std::string_view text, CPoint& point);
bool ScanLongPairString(std::string_view text, CSize& size);

double RoundHalfAway(double value);
// Saturates at plus and minus 2147483647; what is not a number gives the latter.
int32_t RoundToInt(double value);

}  // namespace qvl::GT
