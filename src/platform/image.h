// Pixels in memory, and the image files that they are read from and written to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace qvl::platform {

// Somebody else's pixels: 0xAARRGGBB with the colours multiplied by alpha, top row first, no gap between rows.
template <typename Pixel>
struct BasicPixelView {
  Pixel* data = nullptr;
  Size size;

  Pixel* Row(int y) const { return data + static_cast<ptrdiff_t>(y) * size.cx; }
  Rect Bounds() const { return Rect::At({}, size); }
  operator BasicPixelView<const Pixel>() const { return {data, size}; }
};
using PixelView = BasicPixelView<uint32_t>;
using ConstPixelView = BasicPixelView<const uint32_t>;

struct Image {
  Image() = default;
  explicit Image(Size extent) : size(extent), pixels(static_cast<size_t>(extent.cx) * extent.cy) {}

  PixelView View() { return {pixels.data(), size}; }
  ConstPixelView View() const { return {pixels.data(), size}; }

  Size size;
  bool hasAlpha = false;  // Without it the alpha bytes mean nothing.
  std::vector<uint32_t> pixels;
};

enum class ImageFormat { kBmp, kJpeg, kPng, kGif };

// Paths are UTF-8. The colours of a loaded image are as in the file, not yet multiplied by alpha.
std::optional<Image> ReadImageFile(const std::string& path);
// False also where the system has no encoder for the format.
bool WriteImageFile(const Image& image, const std::string& path, ImageFormat format);

}  // namespace qvl::platform
