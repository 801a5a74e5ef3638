/*
 * Draws outlines, fills and text with cairo onto one image surface in memory, whose pixels can
 * also be reached directly. Each drawing call takes a fresh context from Begin(), clipped to the
 * given rectangle; for shapes, Trace() then lays the path that is stroked or filled. Drawing and
 * direct access alternate by a handshake: Pixels() flushes what cairo holds back, and Begin()
 * tells cairo that the pixels may have changed. Code that writes pixels after a drawing call must
 * therefore call Pixels() again first.
 */
#include <cairo.h>

#include <numbers>

#include "platform/canvas.h"
#include "platform/linux/cairo_font.h"

namespace qvl::platform {
namespace {

using Context = std::unique_ptr<cairo_t, decltype([](cairo_t* context) { cairo_destroy(context); })>;

// Whole coordinates in cairo lie between pixels. Without this shift a line of width 1 at y = 3
// would cover 2.5 to 3.5 and smear over two rows; with it, it fills row 3.
constexpr double kPixelCentre = 0.5;

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

void SetColor(cairo_t* context, Color color) {
  cairo_set_source_rgba(context, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
}

void SetBrush(cairo_t* context, const Brush& brush) {
  if (brush.stops.size() == 1) return SetColor(context, brush.stops.front().color);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(brush.start.x, brush.start.y, brush.end.x, brush.end.y);
  for (const auto& [position, c] : brush.stops) {
    cairo_pattern_add_color_stop_rgba(gradient, position, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  }
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_REPEAT);
  cairo_set_source(context, gradient);
  // The context keeps its own reference to the gradient, so this gives up only ours.
  cairo_pattern_destroy(gradient);
}

void Trace(cairo_t* context, const Shape& shape) {
  cairo_set_antialias(context, shape.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  const std::span<const Point> p = shape.points;
  if (p.empty()) return;
  if (shape.kind == Shape::Kind::kArc) {
    // Point 0 is the centre. Angles grow clockwise on the screen, because y points down.
    return cairo_arc(context, p[0].x, p[0].y, shape.radius, Radians(shape.startAngle),
                     Radians(shape.startAngle + shape.sweepAngle));
  }
  cairo_move_to(context, p[0].x, p[0].y);
  if (shape.kind == Shape::Kind::kBeziers) {
    // Each curve starts where the last one ended and takes two control points and an end: 7 points
    // make 2 curves, at i = 1 and 4. Points left over are ignored.
    for (size_t i = 1; i + 2 < p.size(); i += 3) {
      cairo_curve_to(context, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, p[i + 2].x, p[i + 2].y);
    }
    return;
  }
  for (Point point : p.subspan(1)) cairo_line_to(context, point.x, point.y);
  if (shape.kind == Shape::Kind::kPolygon) cairo_close_path(context);
}

class CairoCanvas final : public Canvas {
 public:
  explicit CairoCanvas(cairo_surface_t* surface) : surface_(surface) {}
  ~CairoCanvas() override { cairo_surface_destroy(surface_); }

  PixelView Pixels() override {
    cairo_surface_flush(surface_);
    return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_)),
            {cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)}};
  }

  void Stroke(const Shape& shape, const Pen& pen, const Rect& clip) override {
    const Context context = Begin(clip);
    // Comes after Begin(), so that the clip stays on whole pixels and only the shape moves.
    cairo_translate(context.get(), kPixelCentre, kPixelCentre);
    Trace(context.get(), shape);
    SetColor(context.get(), pen.color);
    cairo_set_line_width(context.get(), std::max(pen.width, 1));
    cairo_set_line_cap(context.get(), pen.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(context.get());
  }

  void Fill(const Shape& shape, const Brush& brush, const Rect& clip) override {
    const Context context = Begin(clip);
    // Smoothed fills shift as strokes do, so that both follow the same edge. Unsmoothed ones stay
    // on pixel corners, where a box from 0 to 4 fills pixels 0 to 3.
    if (shape.antialias) cairo_translate(context.get(), kPixelCentre, kPixelCentre);
    Trace(context.get(), shape);
    SetBrush(context.get(), brush);
    cairo_set_fill_rule(context.get(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(context.get());
  }

  void Write(std::string_view text, const Font& font, Color color, Point corner, const Rect& clip) override {
    const Context context = Begin(clip);
    SetColor(context.get(), color);
    static_cast<const CairoFont&>(font).Show(context.get(), text, corner);
  }

 private:
  // A context for each call, since one that has met an error stays useless.
  Context Begin(const Rect& clip) {
    cairo_surface_mark_dirty(surface_);
    Context context(cairo_create(surface_));
    // Cairo accepts a negative width and would draw there, so crossed edges are cut to an empty
    // clip.
    cairo_rectangle(context.get(), clip.left, clip.top, std::max(clip.Width(), 0), std::max(clip.Height(), 0));
    cairo_clip(context.get());
    return context;
  }

  cairo_surface_t* surface_;
};

}  // namespace

std::unique_ptr<Canvas> Canvas::Create(Size size) {
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  // Pixels take 32 bits each, but the top byte is unused in this format.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
  auto canvas = std::make_unique<CairoCanvas>(surface);
  // Cairo reports failure by a status, not by null; the canvas already owns the surface and
  // releases it either way.
  return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? std::move(canvas) : nullptr;
}

}  // namespace qvl::platform
