/*
 * Keeps bitmaps with their colours multiplied by alpha and paints them onto a canvas. The
 * constructor brings an image into that form once, and the blending done through Transfer relies
 * on it. The CPicture drawing calls differ in the rectangle and the combining function they hand
 * to Transfer, which clips for them. Resample gives Resize its new stored image and DrawStretched
 * a temporary one. CStatePicture computes where a state's image and mask lie in the strip and
 * passes those points to its picture.
 */
#include "winui/picture.h"

#include <utility>

#include "winui/pixels.h"

namespace qvl::UL {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;

// Sets every pixel that both the paint and the picture cover to combine(picture's pixel, canvas's pixel).
template <typename Combine>
void Transfer(CDrawInfo& info, platform::ConstPixelView picture, const GT::CRect& destination, GT::CPoint source,
              Combine combine) {
  // Adding the shift turns picture coordinates into canvas ones: with destination (50, 20) and
  // source (10, 0) it is (40, 20), so canvas column 50 shows picture column 10.
  const GT::CPoint shift = destination.TopLeft() - source;
  const GT::CRect area = destination.Intersection(info.GetArea()).Intersection(picture.Bounds().Offset(shift));
  if (area.IsEmpty()) return;
  const platform::PixelView canvas = info.GetCanvas().Pixels();
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* from = picture.Row(y - shift.y) + (area.left - shift.x);
    uint32_t* to = canvas.Row(y) + area.left;
    std::transform(from, from + area.Width(), to, to, combine);
  }
}

uint32_t Replace(uint32_t source, uint32_t) { return source; }

// The source position of each of `count` pixels.
std::vector<int> NearestPositions(int start, int length, int count) {
  // Offsets are cut to whole pixels: 4 pixels onto 2 give 0 and 2, and 2 onto 4 give 0, 0, 1, 1.
  std::vector<int> positions(count);
  const double step = static_cast<double>(length) / count;
  double offset = 0;
  for (int& position : positions) {
    position = start + static_cast<int>(offset);
    offset += step;
  }
  return positions;
}

platform::Image Resample(const platform::Image& source, const GT::CRect& part, GT::CSize size) {
  platform::Image result(size);
  result.hasAlpha = source.hasAlpha;
  const platform::ConstPixelView from = source.View();
  const std::vector<int> columns = NearestPositions(part.left, part.Width(), size.cx);
  auto to = result.pixels.begin();
  for (int y : NearestPositions(part.top, part.Height(), size.cy)) {
    for (int x : columns) *to++ = from.Bounds().Contains(GT::CPoint{x, y}) ? from.Row(y)[x] : 0;
  }
  return result;
}

// The smaller ratio decides, so the result fits inside the target: 200 x 100 into 100 x 100 has
// ratios 0.5 and 1 and becomes 100 x 50.
GT::CSize FitAspect(GT::CSize target, GT::CSize current) {
  const double across = static_cast<double>(target.cx) / current.cx;
  const double down = static_cast<double>(target.cy) / current.cy;
  if (across > down) return {static_cast<int>(current.cx * down), target.cy};
  return {target.cx, static_cast<int>(current.cy * across)};
}

}  // namespace

CPicture::CPicture(platform::Image image) : image_(std::move(image)) {
  for (uint32_t& pixel : image_.pixels) {
    if (!image_.hasAlpha) pixel |= kOpaque;
    const uint32_t alpha = AlphaOf(pixel);
    if (alpha == 255) continue;
    // Rounds down, so no colour exceeds its alpha and the sum in BlendOver() cannot carry into the
    // next channel: 200 at alpha 128 becomes 100.
    const auto channel = [&](int shift) { return (pixel >> shift & 0xFF) * alpha / 255 << shift; };
    pixel = alpha << 24 | channel(16) | channel(8) | channel(0);
  }
}

bool CPicture::LoadFromFile(const std::string& path) {
  std::optional<platform::Image> image = platform::ReadImageFile(path);
  *this = image ? CPicture(std::move(*image)) : CPicture();
  return image.has_value();
}

bool CPicture::SaveToFile(const std::string& path, int format) const {
  return format >= kBmp && format <= kGif &&
         platform::WriteImageFile(image_, path, static_cast<platform::ImageFormat>(format - kBmp));
}

bool CPicture::Destroy() { return !std::exchange(image_, {}).pixels.empty(); }

bool CPicture::Resize(GT::CSize target, bool keepAspect) {
  // Must come before FitAspect(), which divides by the current sides.
  if (image_.pixels.empty()) return false;
  if (keepAspect) target = FitAspect(target, GetSize());
  // FitAspect() can cut a side to 0: 1000 x 1 into 100 x 100 gives a height of 0.1.
  if (target.cx <= 0 || target.cy <= 0) return false;
  // Assigned directly, since the public constructor would multiply by alpha a second time.
  if (target != GetSize()) image_ = Resample(image_, GetPixels().Bounds(), target);
  return true;
}

void CPicture::Draw(CDrawInfo& info, GT::CPoint destination, GT::CSize size, GT::CPoint source) const {
  Transfer(info, GetPixels(), GT::CRect::At(destination, OrWhole(size)), source,
           [](uint32_t pixel, uint32_t below) { return BlendOver(pixel, below); });
}

void CPicture::DrawBlended(CDrawInfo& info, GT::CPoint destination, uint8_t opacity, GT::CSize size,
                           GT::CPoint source) const {
  Transfer(info, GetPixels(), GT::CRect::At(destination, OrWhole(size)), source,
           [opacity](uint32_t pixel, uint32_t below) { return BlendOver(ScalePixel(pixel, opacity), below); });
}

void CPicture::DrawStretched(CDrawInfo& info, GT::CPoint destination, GT::CSize size, GT::CPoint source,
                             GT::CSize sourceSize) const {
  const GT::CRect to = GT::CRect::At(destination, OrWhole(size));
  const GT::CRect from = GT::CRect::At(source, OrWhole(sourceSize));
  // The view stays valid during the call, because the temporary image lasts to the end of the full
  // expression.
  if (info.IsVisible(to) && !from.IsEmpty())
    Transfer(info, Resample(image_, from, to.GetSize()).View(), to, {}, Replace);
}

void CPicture::DrawMasked(CDrawInfo& info, GT::CPoint destination, GT::CSize size, GT::CPoint image,
                          GT::CPoint mask) const {
  // The AND must come first: it keeps the canvas where the mask is white and blackens it where the
  // mask is black, and the OR then adds the image there.
  Transfer(info, GetPixels(), GT::CRect::At(destination, size), mask, [](uint32_t a, uint32_t b) { return a & b; });
  Transfer(info, GetPixels(), GT::CRect::At(destination, size), image, [](uint32_t a, uint32_t b) { return a | b; });
}

GT::CSize CStatePicture::GetStateSize() const {
  const auto [width, height] = picture.GetSize();
  const int layers = masked ? 2 : 1;
  // A strip of 60 x 32 with three masked states side by side gives 20 x 16; a remainder of the
  // division is left unused.
  return horizontal ? GT::CSize{width / stateCount, height / layers} : GT::CSize{width / layers, height / stateCount};
}

GT::CPoint CStatePicture::GetStateOrigin(int state) const {
  return horizontal ? GT::CPoint{state * GetStateSize().cx, 0} : GT::CPoint{0, state * GetStateSize().cy};
}

void CStatePicture::DrawState(CDrawInfo& info, GT::CPoint destination, int state) const {
  const GT::CSize size = GetStateSize();
  // An empty size must stop here, since Draw() takes 0 x 0 for the whole picture.
  if (state < 0 || state >= stateCount || size.cx <= 0 || size.cy <= 0) return;
  const GT::CPoint origin = GetStateOrigin(state);
  if (!masked) return picture.Draw(info, destination, size, origin);
  picture.DrawMasked(info, destination, size, origin,
                     origin + (horizontal ? GT::CPoint{0, size.cy} : GT::CPoint{size.cx, 0}));
}

}  // namespace qvl::UL
