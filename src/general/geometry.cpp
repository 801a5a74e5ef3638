#include "general/geometry.h"

#include <cmath>
#include <limits>

#include "general/numbers.h"

namespace qvl::GT {

bool ScanLongPairString(std::string_view text, CPoint& point) { return ScanIntPair(text, point.x, point.y); }

bool ScanLongPairString(std::string_view text, CSize& size) { return ScanIntPair(text, size.cx, size.cy); }

double RoundHalfAway(double value) { return value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5); }

int32_t RoundToInt(double value) {
  constexpr int32_t kLimit = std::numeric_limits<int32_t>::max();
  const double rounded = RoundHalfAway(value);
  if (!(rounded >= -kLimit)) return -kLimit;
  return rounded > kLimit ? kLimit : static_cast<int32_t>(rounded);
}

}  // namespace qvl::GT
