// Arithmetic on 0xAARRGGBB pixels, two channels at a time.
#pragma once

#include <cstdint>

namespace qvl::UL {

inline constexpr uint32_t kAlternateBytes = 0x00FF00FF;

constexpr uint32_t AlphaOf(uint32_t pixel) { return pixel >> 24; }

// All four channels times factor / 255, rounded.
constexpr uint32_t ScalePixel(uint32_t pixel, uint32_t factor) {
  const auto scale = [factor](uint32_t pair) {
    const uint32_t product = (pair & kAlternateBytes) * factor + 0x00800080;
    return (product + (product >> 8 & kAlternateBytes)) >> 8 & kAlternateBytes;
  };
  return scale(pixel) | scale(pixel >> 8) << 8;
}

// The source's colours are multiplied by its alpha already.
constexpr uint32_t BlendOver(uint32_t source, uint32_t destination) {
  const uint32_t alpha = AlphaOf(source);
  if (alpha == 255) return source;
  return alpha == 0 ? destination : source + ScalePixel(destination, 255 - alpha);
}

}  // namespace qvl::UL
