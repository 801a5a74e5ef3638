/*
 * Reads colours from text and mixes two of them channel by channel.
 */
#include "general/color.h"

#include "general/numbers.h"

namespace qvl::GT {

bool ParseColor(std::string_view text, CColor& color) {
  // Alpha starts at 255, so three numbers give an opaque colour.
  int32_t parts[] = {0, 0, 0, 255};
  if (ScanInts(text, parts) < 3) return false;
  const auto byte = [&](int index) { return static_cast<uint8_t>(parts[index]); };
  color = {byte(0), byte(1), byte(2), byte(3)};
  return true;
}

CColor BlendColor(CColor from, CColor to, int percent) {
  // From 100 to 200 at 25 per cent gives 100 + 25 * 100 / 100 = 125.
  const auto blend = [percent](int a, int b) { return static_cast<uint8_t>(a + int64_t{percent} * (b - a) / 100); };
  return {blend(from.r, to.r), blend(from.g, to.g), blend(from.b, to.b), blend(from.a, to.a)};
}

}  // namespace qvl::GT
