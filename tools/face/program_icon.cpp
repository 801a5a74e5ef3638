#include "face/program_icon.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "face/picture.h"

namespace qvl::face {
namespace {

constexpr int kIconSizes[] = {16, 32, 48};  // In pixels.
constexpr double kTile = 24;                // The drawing's side, in the units of a 48-pixel picture's shapes.
constexpr double kSweep = 140;              // Degrees either side of the top, as the face's knobs turn.
constexpr double kPointer = 60;             // Where the knob stands, in degrees from the top.

// Shapes scaled from the 48-pixel drawing to a picture of another size.
Shape Scaled(const Shape& shape, double scale) {
  return [shape, scale](Point p) { return shape({p.x / scale, p.y / scale}) * scale; };
}

Picture DrawIcon(int pixels) {
  Picture picture(pixels / kScale, pixels / kScale);
  const double scale = pixels / (kScale * kTile);
  const auto fill = [&](const Shape& shape, Color color) { picture.Fill(0, Scaled(shape, scale), color); };
  const Point centre{kTile / 2, kTile / 2 + 0.5};
  const double radius = 8;

  fill(RoundedBox(0, 0, kTile, kTile, 5), kRaised);
  fill(RoundedBox(0.75, 0.75, kTile - 1.5, kTile - 1.5, 4.4), kCard);
  fill(Arc(centre, radius, -kSweep, kSweep, 2.6), kWell);
  fill(Arc(centre, radius, -kSweep, kPointer, 2.6), kAccent);
  fill(Disc(centre, radius - 3), kRaised);
  fill(Stroke({OnCircle(centre, 1.2, kPointer), OnCircle(centre, radius - 4.3, kPointer)}, 1.5), kText);
  return picture;
}

void Put16(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.insert(bytes.end(), {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}
void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
  Put16(bytes, value & 0xFFFF);
  Put16(bytes, value >> 16);
}

// A device-independent bitmap of twice the picture's height: its colours bottom row first, then an all-clear mask of
// one bit a pixel, each row padded to four bytes.
std::vector<uint8_t> IconImage(const Picture& picture) {
  const int width = picture.PixelWidth(), height = picture.PixelHeight();
  const int maskRow = (width + 31) / 32 * 4;
  std::vector<uint8_t> bytes;
  for (const uint32_t field : {40, width, 2 * height}) Put32(bytes, field);
  Put16(bytes, 1);   // planes
  Put16(bytes, 32);  // bits a pixel
  Put32(bytes, 0);   // no compression
  Put32(bytes, width * height * 4 + maskRow * height);
  for (int unused = 0; unused < 4; ++unused) Put32(bytes, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Color color = picture.Pixels()[y * width + x];
      bytes.insert(bytes.end(), {color.blue, color.green, color.red, color.alpha});
    }
  }
  bytes.resize(bytes.size() + maskRow * height, 0);
  return bytes;
}

}  // namespace

void SaveProgramIcon(const std::filesystem::path& path) {
  std::vector<std::vector<uint8_t>> images;
  for (const int size : kIconSizes) images.push_back(IconImage(DrawIcon(size)));

  std::vector<uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);  // an icon, not a cursor
  Put16(file, std::size(kIconSizes));
  uint32_t offset = 6 + 16 * std::size(kIconSizes);
  for (size_t i = 0; i < images.size(); ++i) {
    const auto size = static_cast<uint8_t>(kIconSizes[i]);
    file.insert(file.end(), {size, size, 0, 0});  // no palette
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, images[i].size());
    Put32(file, offset);
    offset += images[i].size();
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());

  std::ofstream stream(path, std::ios::binary);
  if (!stream.write(reinterpret_cast<const char*>(file.data()), std::ssize(file)).flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace qvl::face
