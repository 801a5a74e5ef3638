#include "platform/image.h"

#include <memory>

#include "platform/linux/gif_writer.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_THREAD_LOCALS
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace qvl::platform {
namespace {

constexpr int kRgba = 4;
constexpr int kJpegQuality = 90;

}  // namespace

std::optional<Image> ReadImageFile(const std::string& path) {
  Size size;
  int channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> bytes(stbi_load(path.c_str(), &size.cx, &size.cy, &channels, kRgba),
                                                        stbi_image_free);
  if (!bytes) return std::nullopt;
  Image image(size);
  image.hasAlpha = channels == 2 || channels == kRgba;
  const stbi_uc* rgba = bytes.get();
  for (uint32_t& pixel : image.pixels) {
    pixel = Color{rgba[0], rgba[1], rgba[2], rgba[3]}.ToArgb();
    rgba += kRgba;
  }
  return image;
}

bool WriteImageFile(const Image& image, const std::string& path, ImageFormat format) {
  if (image.pixels.empty()) return false;
  const int channels = image.hasAlpha ? kRgba : 3;
  std::vector<uint8_t> bytes;
  bytes.reserve(image.pixels.size() * channels);
  for (uint32_t pixel : image.pixels) {
    for (int shift : {16, 8, 0}) bytes.push_back(static_cast<uint8_t>(pixel >> shift));
    if (image.hasAlpha) bytes.push_back(static_cast<uint8_t>(pixel >> 24));
  }
  const auto [width, height] = image.size;
  switch (format) {
    case ImageFormat::kBmp: return stbi_write_bmp(path.c_str(), width, height, channels, bytes.data()) != 0;
    case ImageFormat::kJpeg:
      return stbi_write_jpg(path.c_str(), width, height, channels, bytes.data(), kJpegQuality) != 0;
    case ImageFormat::kPng:
      return stbi_write_png(path.c_str(), width, height, channels, bytes.data(), width * channels) != 0;
    case ImageFormat::kGif: return WriteGifFile(image, path);
  }
  return false;
}

}  // namespace qvl::platform
