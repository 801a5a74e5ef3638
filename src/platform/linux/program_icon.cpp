/*
 * Picks the picture of one size out of an icon file in memory and converts it to an image.
 * ReadIconPicture walks the file's directory, follows the matching entry to its bitmap, and checks
 * each length against the bytes present before it reads them.
 */
#include "platform/linux/program_icon.h"

namespace qvl::platform {
namespace {

constexpr size_t kFileHeader = 6, kEntry = 16, kBitmapHeader = 40;

// Little-endian, from the last byte down: 20 01 gives 0x0120, or 288. The caller makes sure that
// the bytes exist; `count` is at most 4.
uint32_t Read(std::span<const uint8_t> bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

}  // namespace

// The library's own definition, beside the icon's bytes, takes the place of this one.
[[gnu::weak]] std::span<const uint8_t> CarriedProgramIcon() { return {}; }

std::optional<Image> ReadIconPicture(std::span<const uint8_t> file, int size) {
  if (file.size() < kFileHeader || Read(file, 2, 2) != 1) return std::nullopt;
  const size_t count = Read(file, 4, 2);
  // A directory cut short ends the search just as the stated count does.
  for (size_t entry = kFileHeader; entry + kEntry <= file.size() && entry < kFileHeader + count * kEntry;
       entry += kEntry) {
    if (file[entry] != size || file[entry + 1] != size || Read(file, entry + 6, 2) != 32) continue;
    const size_t at = Read(file, entry + 12, 4);
    // The offset is tested first, so that the subtraction cannot wrap around.
    if (at > file.size() || file.size() - at < kBitmapHeader) return std::nullopt;
    const size_t header = Read(file, at, 4);
    if (header < kBitmapHeader || file.size() - at < header) return std::nullopt;
    const std::span<const uint8_t> colors = file.subspan(at + header);
    // For 32 pixels square this is 4096 bytes.
    if (colors.size() < 4 * static_cast<size_t>(size) * size) return std::nullopt;
    Image image({size, size});
    image.hasAlpha = true;
    // The rows lie bottom row first, each pixel blue, green, red and alpha.
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t* pixel = &colors[4 * ((size - 1 - y) * size + x)];
        image.View().Row(y)[x] = Color{pixel[2], pixel[1], pixel[0], pixel[3]}.ToArgb();
      }
    }
    return image;
  }
  return std::nullopt;
}

}  // namespace qvl::platform
