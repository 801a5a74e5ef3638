#include "platform/linux/gif_writer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

namespace qvl::platform {
namespace {

constexpr int kPaletteSize = 256;
constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 255 / (kCubeLevels - 1);
constexpr uint32_t kHalfAlpha = 0x80000000u;
constexpr int kPixelBits = 8;                     // the width of an index, and the codes' first size less one
constexpr uint16_t kClearCode = 1 << kPixelBits;  // then the end code, then the first code of a string
constexpr uint16_t kEndCode = kClearCode + 1;
constexpr int kLongestCode = 12;
constexpr uint16_t kLastString = (1 << kLongestCode) - 1;  // the table starts afresh before this would be taken
constexpr size_t kLongestBlock = 255;

struct Indexed {
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint8_t> pixels;
  int transparent = -1;
};

bool IsTransparent(const Image& image, uint32_t pixel) { return image.hasAlpha && pixel < kHalfAlpha; }

// The picture's own colours where they fit, else the colour cube.
Indexed MakeIndexed(const Image& image) {
  Indexed out;
  std::map<uint32_t, uint8_t> indexOf;
  const int room = kPaletteSize - (image.hasAlpha ? 1 : 0);
  bool fits = true;
  for (const uint32_t pixel : image.pixels) {
    if (IsTransparent(image, pixel) || indexOf.contains(pixel & 0xFFFFFF)) continue;
    if (static_cast<int>(indexOf.size()) == room) {
      fits = false;
      break;
    }
    indexOf.emplace(pixel & 0xFFFFFF, 0);
  }
  if (fits) {
    for (auto& [colour, index] : indexOf) {
      index = static_cast<uint8_t>(out.palette.size());
      out.palette.push_back(colour);
    }
  } else {
    for (int red = 0; red < kCubeLevels; ++red) {
      for (int green = 0; green < kCubeLevels; ++green) {
        for (int blue = 0; blue < kCubeLevels; ++blue) {
          out.palette.push_back(
              static_cast<uint32_t>(red * kCubeStep << 16 | green * kCubeStep << 8 | blue * kCubeStep));
        }
      }
    }
  }
  if (image.hasAlpha) {
    out.transparent = static_cast<int>(out.palette.size());
    out.palette.push_back(0);
  }
  const auto level = [](uint32_t pixel, int shift) {
    return static_cast<int>(((pixel >> shift & 0xFF) + kCubeStep / 2) / kCubeStep);
  };
  out.pixels.reserve(image.pixels.size());
  for (const uint32_t pixel : image.pixels) {
    if (IsTransparent(image, pixel)) {
      out.pixels.push_back(static_cast<uint8_t>(out.transparent));
    } else if (fits) {
      out.pixels.push_back(indexOf.at(pixel & 0xFFFFFF));
    } else {
      out.pixels.push_back(
          static_cast<uint8_t>((level(pixel, 16) * kCubeLevels + level(pixel, 8)) * kCubeLevels + level(pixel, 0)));
    }
  }
  return out;
}

// Codes of growing width, least significant bit first.
class CodeWriter {
 public:
  void Put(uint16_t code, int width) {
    pending_ |= static_cast<uint32_t>(code) << pendingBits_;
    for (pendingBits_ += width; pendingBits_ >= 8; pendingBits_ -= 8, pending_ >>= 8) {
      bytes_.push_back(static_cast<uint8_t>(pending_));
    }
  }
  std::vector<uint8_t> Finish() {
    if (pendingBits_ > 0) bytes_.push_back(static_cast<uint8_t>(pending_));
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t pending_ = 0;
  int pendingBits_ = 0;
};

// Each string is known by the code of the string one shorter and its last index. A reader learns each string one code
// later than the writer, which is why a code's width follows the last string taken rather than the next one.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& indexes) {
  std::vector<uint16_t> extended(static_cast<size_t>(kLastString + 1) << kPixelBits);
  CodeWriter writer;
  uint16_t next = 0;
  int width = 0;
  const auto put = [&](uint16_t code) {
    if (next - 1 >= 1 << width && width < kLongestCode) ++width;
    writer.Put(code, width);
  };
  const auto restart = [&] {
    std::ranges::fill(extended, 0);
    next = kEndCode + 1;
    width = kPixelBits + 1;
  };
  restart();
  put(kClearCode);
  uint16_t string = indexes.front();
  for (size_t i = 1; i < indexes.size(); ++i) {
    const uint8_t index = indexes[i];
    uint16_t& longer = extended[static_cast<size_t>(string) << kPixelBits | index];
    if (longer != 0) {
      string = longer;
      continue;
    }
    put(string);
    longer = next++;
    if (next == kLastString) {
      put(kClearCode);
      restart();
    }
    string = index;
  }
  put(string);
  put(kEndCode);
  return writer.Finish();
}

void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

bool WriteGifFile(const Image& image, const std::string& path) {
  constexpr int kLargest = 0xFFFF;
  const auto [width, height] = image.size;
  if (image.pixels.empty() || width > kLargest || height > kLargest) return false;
  const Indexed indexed = MakeIndexed(image);

  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  PutWord(out, width);
  PutWord(out, height);
  out.insert(out.end(), {0xF7, 0, 0});  // a table of 256 colours of 8 bits follows; no aspect
  for (int i = 0; i < kPaletteSize; ++i) {
    const uint32_t colour = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[i] : 0;
    out.insert(out.end(),
               {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)});
  }
  if (indexed.transparent >= 0) {
    out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(indexed.transparent), 0});
  }
  out.insert(out.end(), {0x2C, 0, 0, 0, 0});
  PutWord(out, width);
  PutWord(out, height);
  out.insert(out.end(), {0, kPixelBits});
  const std::vector<uint8_t> codes = Compress(indexed.pixels);
  for (size_t at = 0; at < codes.size(); at += kLongestBlock) {
    const size_t size = std::min(kLongestBlock, codes.size() - at);
    out.push_back(static_cast<uint8_t>(size));
    out.insert(out.end(), codes.begin() + static_cast<ptrdiff_t>(at),
               codes.begin() + static_cast<ptrdiff_t>(at + size));
  }
  out.insert(out.end(), {0, 0x3B});

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return file.good();
}

}  // namespace qvl::platform
