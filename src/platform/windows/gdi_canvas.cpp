/*
 * Draws shapes with GDI+ and text with GDI into one block of 32-bit pixels, which callers can also
 * reach directly. The canvas makes the block as a DIB section, selects it into a memory context
 * for text and wraps it in a bitmap for GDI+, so that all of them see the same memory. Each
 * drawing call brings its own clip and flushes before it returns, since both interfaces may hold
 * drawing back. A canvas whose set-up failed has no graphics object and is not handed out.
 */
#include "platform/canvas.h"
#include "platform/windows/gdi_font.h"
#include "platform/windows/gdi_plus.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_window.h"

namespace qvl::platform {
namespace {

constexpr int kBytesPerPixel = 4;

Gdiplus::Point ToGdiPlus(Point point) { return {point.x, point.y}; }

// Adds the shape's points to the path. An arc takes its first point as the centre of a square box:
// centre (50, 40) and radius 10 give a box at (40, 30) of 20 by 20. Without points the path stays
// as it is, and points[0] is not read.
void Trace(Gdiplus::GraphicsPath& path, const Shape& shape) {
  std::vector<Gdiplus::Point> points;
  for (Point point : shape.points) points.push_back(ToGdiPlus(point));
  const int count = static_cast<int>(points.size());
  if (count == 0) return;
  switch (shape.kind) {
    case Shape::Kind::kLines: path.AddLines(points.data(), count); break;
    case Shape::Kind::kPolygon: path.AddPolygon(points.data(), count); break;
    case Shape::Kind::kBeziers: path.AddBeziers(points.data(), count); break;
    case Shape::Kind::kArc:
      path.AddArc(points[0].X - shape.radius, points[0].Y - shape.radius, 2 * shape.radius, 2 * shape.radius,
                  shape.startAngle, shape.sweepAngle);
      break;
  }
}

std::unique_ptr<Gdiplus::Brush> MakeBrush(const Brush& brush) {
  if (brush.stops.size() == 1) return std::make_unique<Gdiplus::SolidBrush>(brush.stops[0].color.ToArgb());
  std::vector<Gdiplus::Color> colors;
  std::vector<Gdiplus::REAL> positions;
  for (const auto& [position, color] : brush.stops) {
    colors.emplace_back(color.ToArgb());
    positions.push_back(position);
  }
  auto gradient = std::make_unique<Gdiplus::LinearGradientBrush>(ToGdiPlus(brush.start), ToGdiPlus(brush.end),
                                                                 Gdiplus::Color(), Gdiplus::Color());
  // These colours replace the two blank ones given to the constructor. GDI+ wants the positions to
  // begin at 0 and end at 1.
  gradient->SetInterpolationColors(colors.data(), positions.data(), static_cast<int>(colors.size()));
  return gradient;
}

// One block of pixels that GDI sees as a DIB section and GDI+ as a bitmap.
class GdiCanvas final : public Canvas {
 public:
  explicit GdiCanvas(Size size) : size_(size) {
    const BITMAPINFO format = TopDownFormat(size);
    section_ = CreateDIBSection(context_, &format, DIB_RGB_COLORS, &pixels_, nullptr, 0);
    if (!section_ || !session_.IsRunning()) return;
    SelectObject(context_, section_);
    SetBkMode(context_, TRANSPARENT);
    // Four bytes to a pixel need no padding at a row's end: 100 pixels take 400 bytes. The bitmap
    // borrows the section's memory and does not own it.
    bitmap_.emplace(size.cx, size.cy, size.cx * kBytesPerPixel, PixelFormat32bppRGB, static_cast<BYTE*>(pixels_));
    graphics_.emplace(&*bitmap_);
  }

  ~GdiCanvas() override {
    // The graphics object goes before the bitmap it draws on, and the bitmap before the memory it
    // borrows. The context goes before the section, because GDI does not delete a bitmap that is
    // still selected. The session is the first member, so it ends after all of these.
    graphics_.reset();
    bitmap_.reset();
    DeleteDC(context_);
    DeleteObject(section_);
  }

  bool IsUsable() const { return graphics_.has_value(); }

  PixelView Pixels() override { return {static_cast<uint32_t*>(pixels_), size_}; }

  void Stroke(const Shape& shape, const Pen& pen, const Rect& clip) override {
    Gdiplus::GraphicsPath path;
    Begin(path, shape, clip);
    Gdiplus::Pen stroke(pen.color.ToArgb(), static_cast<float>(pen.width));
    if (pen.roundCaps) stroke.SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapFlat);
    graphics_->DrawPath(&stroke, &path);
    graphics_->Flush(Gdiplus::FlushIntentionSync);
  }

  void Fill(const Shape& shape, const Brush& brush, const Rect& clip) override {
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    Begin(path, shape, clip);
    path.CloseFigure();
    graphics_->FillPath(MakeBrush(brush).get(), &path);
    graphics_->Flush(Gdiplus::FlushIntentionSync);
  }

  void Write(std::string_view text, const Font& font, Color color, Point corner, const Rect& clip) override {
    const std::wstring wide = ToWide(text);
    const RECT bounds{clip.left, clip.top, clip.right, clip.bottom};
    // The former font is put back below, so that the context does not keep one that its owner may
    // delete.
    const HGDIOBJ previous = SelectObject(context_, static_cast<const GdiFont&>(font).Handle());
    SetTextColor(context_, RGB(color.r, color.g, color.b));
    ExtTextOutW(context_, corner.x, corner.y, ETO_CLIPPED, &bounds, wide.c_str(), static_cast<UINT>(wide.size()),
                nullptr);
    SelectObject(context_, previous);
    GdiFlush();
  }

 private:
  void Begin(Gdiplus::GraphicsPath& path, const Shape& shape, const Rect& clip) {
    // The new clip replaces that of the call before. A rectangle turned inside out gets an extent
    // of 0 and not a negative one.
    graphics_->SetClip(Gdiplus::Rect(clip.left, clip.top, std::max(clip.Width(), 0), std::max(clip.Height(), 0)));
    graphics_->SetSmoothingMode(shape.antialias ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
    Trace(path, shape);
  }

  GdiPlusSession session_;
  Size size_;
  HDC context_ = CreateCompatibleDC(nullptr);
  HBITMAP section_ = nullptr;
  void* pixels_ = nullptr;
  std::optional<Gdiplus::Bitmap> bitmap_;
  std::optional<Gdiplus::Graphics> graphics_;
};

}  // namespace

std::unique_ptr<Canvas> Canvas::Create(Size size) {
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  auto canvas = std::make_unique<GdiCanvas>(size);
  return canvas->IsUsable() ? std::move(canvas) : nullptr;
}

}  // namespace qvl::platform
