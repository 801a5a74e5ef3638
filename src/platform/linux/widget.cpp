/*
 * Opens a window at a position fitted to the screen and paints it through an off-screen canvas. On
 * a paint, the canvas is made to fit the client area, the subclass draws on it through the
 * helpers, and the result goes to the window in one piece. The drawing helpers use the canvas
 * unchecked, so they rely on being called from Draw().
 */
#include "platform/linux/widget.h"

namespace qvl::platform {
namespace {

Brush Solid(Color color) { return {.stops = {{0, color}}}; }

// Falls back to the centre of the screen for an owner that is not one of the library's windows,
// such as the host's.
Point Middle(const X11Display& display, WindowHandle owner) {
  if (const X11Window* window = display.Find(ToWindowId(owner))) {
    return window->ClientToScreen(Rect::At({}, window->ClientSize()).Center());
  }
  return Rect::At({}, display.ScreenSize()).Center();
}

}  // namespace

Widget::Widget(const FontStyle& font) : font_(Font::Create(font)) {}

bool Widget::Open(WindowOptions options) {
  const auto display = X11Display::Acquire();
  if (!display) return false;
  Point& corner = options.position;
  if (options.kind == WindowKind::kModalFrame) {
    corner = Middle(*display, options.parent) - Rect::At({}, options.size).Center();
  }
  if (options.kind != WindowKind::kChild) {
    const Size screen = display->ScreenSize();
    // The inner min comes first, so a window larger than the screen ends at 0 with its top left
    // corner in view. On a 1920 wide screen, a 300 wide popup at 1800 moves to 1620.
    corner.x = std::max(0, std::min(corner.x, screen.cx - options.size.cx));
    corner.y = std::max(0, std::min(corner.y, screen.cy - options.size.cy));
  }
  window_ = X11Window::Open(options, *this);
  if (window_) window_->Show(true);
  return window_ != nullptr;
}

void Widget::OnPaint(const Rect&) {
  if (!canvas_ || canvas_->Pixels().size != window_->ClientSize()) canvas_ = Canvas::Create(window_->ClientSize());
  if (!canvas_) return;
  Draw();
  window_->Present(canvas_->Pixels(), Bounds(), {});
}

void Widget::Fill(const Rect& area, Color color) {
  const Point corners[] = {area.TopLeft(), {area.right, area.top}, {area.right, area.bottom}, {area.left, area.bottom}};
  canvas_->Fill({.kind = Shape::Kind::kPolygon, .points = corners}, Solid(color), Bounds());
}

void Widget::FillFramed(const Rect& area, Color color, Color border) {
  Fill(area, border);
  Fill(area.Inset(1, 1), color);
}

void Widget::FillPolygon(std::initializer_list<Point> points, Color color) {
  canvas_->Fill({.kind = Shape::Kind::kPolygon, .points = points, .antialias = true}, Solid(color), Bounds());
}

void Widget::FillDisc(Point centre, int radius, Color color) {
  canvas_->Fill(
      {.kind = Shape::Kind::kArc, .points = {&centre, 1}, .antialias = true, .radius = radius, .sweepAngle = 360},
      Solid(color), Bounds());
}

void Widget::DrawLines(std::initializer_list<Point> points, Color color) {
  canvas_->Stroke({.kind = Shape::Kind::kLines, .points = points, .antialias = true}, {color, 2, true}, Bounds());
}

void Widget::DrawImage(const Image& image, Point corner) {
  const PixelView target = canvas_->Pixels();
  // Clipping to the canvas keeps both row lookups in range: with the corner at x = -5, drawing
  // starts at canvas column 0 and image column 5.
  const Rect area = Rect::At(corner, image.size).Intersection(target.Bounds());
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const uint32_t over = image.View().Row(y - corner.y)[x - corner.x];
      uint32_t& under = target.Row(y)[x];
      const uint32_t alpha = image.hasAlpha ? over >> 24 : 255;
      uint32_t mixed = 0;
      for (const int shift : {0, 8, 16}) {
        // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives (25600 + 12700 +
        // 127) / 255 = 150.
        const uint32_t channel = ((over >> shift & 0xFF) * alpha + (under >> shift & 0xFF) * (255 - alpha) + 127) / 255;
        mixed |= channel << shift;
      }
      under = mixed;
    }
  }
}

void Widget::Write(std::string_view text, int x, const Rect& area, Color color) {
  if (font_) canvas_->Write(text, *font_, color, {x, area.top + (area.Height() - Measure(text).cy) / 2}, area);
}

}  // namespace qvl::platform
