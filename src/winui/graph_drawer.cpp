/*
 * Draws and fills shapes on the canvas of a CDrawInfo, within its clip. Plain rectangles are
 * blended straight into the pixels. Everything else becomes a Shape with a pen or brush and
 * reaches the canvas through Stroke or Fill, which drop shapes that fail CanDraw. Gradient fills
 * also need a box, which sets where their colours begin and end.
 */
#include "winui/graph_drawer.h"

#include <array>

#include "winui/pixels.h"

namespace qvl::UL {
namespace {

using platform::Brush;
using platform::Shape;
using enum Shape::Kind;
using Points = CGraphDrawer::Points;

// Clockwise from the top left. Gradient depends on this order: corner 1 is at the other end of the
// top edge, corner 3 at the bottom of the left one.
std::array<GT::CPoint, 4> Corners(const GT::CRect& r) {
  return {{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}};
}

GT::CRect BoundingBox(Points points) {
  // Starting at the first point keeps the origin out of the box. Right and bottom are the largest
  // coordinates themselves, not one past them.
  GT::CRect box = points.empty() ? GT::CRect{} : GT::CRect::At(points.front(), {});
  for (const auto [x, y] : points) {
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
  }
  return box;
}

Brush Solid(GT::CColor color) { return {.stops = {{0, color}}}; }

Brush Gradient(std::vector<Brush::Stop> stops, const GT::CRect& box, bool horizontal) {
  // A box from 10 to 20 gets a gradient from 9 to 21. The margin also keeps the two ends apart
  // when a shape has no width or height.
  const GT::CRect reach = box.Inset(-1, -1);
  return {std::move(stops), reach.TopLeft(), Corners(reach)[horizontal ? 1 : 3]};
}

bool CanDraw(const CDrawInfo& info, const Shape& shape) {
  // A chain of curves is one start point and three more for each curve, so 4 or 7 points pass and
  // 6 do not.
  return !info.GetClip().IsEmpty() && !shape.points.empty() && (shape.kind != kBeziers || shape.points.size() % 3 == 1);
}

void Stroke(CDrawInfo& info, const Shape& shape, const platform::Pen& pen) {
  if (CanDraw(info, shape)) info.GetCanvas().Stroke(shape, pen, info.GetClip());
}

void Fill(CDrawInfo& info, const Shape& shape, const Brush& brush) {
  if (CanDraw(info, shape)) info.GetCanvas().Fill(shape, brush, info.GetClip());
}

}  // namespace

void CGraphDrawer::DrawRectangle(CDrawInfo& info, const GT::CRect& rect, int width, Color color, bool antialias) {
  DrawPolygon(info, Corners(rect), width, color, antialias);
}

// The commonest call of all, and whole pixels need no help from the system.
void CGraphDrawer::FillRectangle(CDrawInfo& info, const GT::CRect& rect, Color color) {
  // The row spans below rely on this: CDrawInfo cuts its area to the bounds of the canvas, and a
  // clip can only shrink within that area.
  const GT::CRect area = rect.Intersection(info.GetClip());
  if (area.IsEmpty() || color.a == 0) return;
  // The alpha is applied to the source once here, not again for each pixel.
  const uint32_t source = ScalePixel(Color{color.r, color.g, color.b}.ToArgb(), color.a);
  const platform::PixelView pixels = info.GetCanvas().Pixels();
  for (int y = area.top; y < area.bottom; ++y) {
    const std::span row(pixels.Row(y) + area.left, area.Width());
    // An opaque colour replaces the pixels, so they need not be read.
    if (color.a == 255) {
      std::ranges::fill(row, source);
    } else {
      for (uint32_t& pixel : row) pixel = BlendOver(source, pixel);
    }
  }
}

void CGraphDrawer::FillGradientRectangle(CDrawInfo& info, const GT::CRect& rect, Color from, Color to,
                                         bool horizontal) {
  // An empty rectangle still has four corners and would pass CanDraw, so it is stopped here.
  if (!rect.IsEmpty()) FillGradientPolygon(info, Corners(rect), from, to, horizontal, false);
}

void CGraphDrawer::DrawLines(CDrawInfo& info, Points points, int width, Color color, bool antialias, bool roundCaps) {
  Stroke(info, {kLines, points, antialias}, {color, width, roundCaps});
}

void CGraphDrawer::DrawBeziers(CDrawInfo& info, Points points, int width, Color color, bool antialias, bool roundCaps) {
  Stroke(info, {kBeziers, points, antialias}, {color, width, roundCaps});
}

void CGraphDrawer::FillBezierShape(CDrawInfo& info, Points points, Color color, bool antialias) {
  Fill(info, {kBeziers, points, antialias}, Solid(color));
}

void CGraphDrawer::FillGradientBezierShape(CDrawInfo& info, Points points, Color from, Color to, bool horizontal,
                                           bool antialias) {
  // The box includes the control points, which a curve need not touch, so the visible shape may
  // not show the gradient's full range.
  Fill(info, {kBeziers, points, antialias}, Gradient({{0, from}, {1, to}}, BoundingBox(points), horizontal));
}

void CGraphDrawer::DrawPolygon(CDrawInfo& info, Points points, int width, Color color, bool antialias) {
  Stroke(info, {kPolygon, points, antialias}, {color, width});
}

void CGraphDrawer::FillPolygon(CDrawInfo& info, Points points, Color color, bool antialias) {
  Fill(info, {kPolygon, points, antialias}, Solid(color));
}

void CGraphDrawer::FillGradientPolygon(CDrawInfo& info, Points points, Color from, Color to, bool horizontal,
                                       bool antialias) {
  Fill(info, {kPolygon, points, antialias}, Gradient({{0, from}, {1, to}}, BoundingBox(points), horizontal));
}

void CGraphDrawer::FillBlendPolygon(CDrawInfo& info, Points points, const GT::CRect& gradientRect,
                                    std::span<const Color> colors, std::span<const float> positions, bool horizontal,
                                    bool antialias) {
  std::vector<Brush::Stop> stops;
  // Surplus colours or positions are ignored.
  for (size_t index = 0; index < std::min(colors.size(), positions.size()); ++index) {
    stops.push_back({positions[index], colors[index]});
  }
  // Gives the brush at least one stop when either list is empty.
  if (stops.empty()) stops.push_back({0, Color{}});
  // The colours run across `gradientRect` and not the polygon's own box, so several polygons can
  // share one continuous gradient.
  Fill(info, {kPolygon, points, antialias}, Gradient(std::move(stops), gradientRect, horizontal));
}

void CGraphDrawer::DrawArc(CDrawInfo& info, GT::CPoint center, int radius, int width, float startAngle, float endAngle,
                           Color color, bool antialias, bool roundCaps) {
  // An end angle below the start goes on past three o'clock: 350 to 10 sweeps 10 + 360 - 350 = 20
  // degrees. Equal angles sweep 0 and draw nothing; a full circle takes 0 to 360.
  const float sweep = startAngle <= endAngle ? endAngle - startAngle : endAngle + 360 - startAngle;
  if (sweep <= 0 || radius <= 0) return;
  // The centre is the shape's only point, so the test for an empty point list holds for arcs too.
  Stroke(info, {kArc, {&center, 1}, antialias, radius, startAngle, sweep}, {color, width, roundCaps});
}

}  // namespace qvl::UL
