#pragma once

#include <span>

#include "general/color.h"
#include "winui/draw_info.h"

namespace qvl::UL {

// Vector drawing for views. It has no state. Empty point lists draw nothing; Bézier curves take 3n + 1 points. A
// two-colour gradient runs from left to right or from top to bottom, and one pixel beyond the shape's box at both ends.
class CGraphDrawer {
 public:
  using Points = std::span<const GT::CPoint>;
  using Color = GT::CColor;

  // The pen runs along all four edges, the right and bottom ones included.
  static void DrawRectangle(CDrawInfo& info, const GT::CRect& rect, int width, Color color, bool antialias);
  static void FillRectangle(CDrawInfo& info, const GT::CRect& rect, Color color);
  static void FillGradientRectangle(CDrawInfo& info, const GT::CRect& rect, Color from, Color to, bool horizontal);

  static void DrawLines(CDrawInfo& info, Points points, int width, Color color, bool antialias, bool roundCaps);
  static void DrawBeziers(CDrawInfo& info, Points points, int width, Color color, bool antialias, bool roundCaps);
  static void FillBezierShape(CDrawInfo& info, Points points, Color color, bool antialias);
  static void FillGradientBezierShape(CDrawInfo& info, Points points, Color from, Color to, bool horizontal,
                                      bool antialias);

  static void DrawPolygon(CDrawInfo& info, Points points, int width, Color color, bool antialias);
  static void FillPolygon(CDrawInfo& info, Points points, Color color, bool antialias);
  static void FillGradientPolygon(CDrawInfo& info, Points points, Color from, Color to, bool horizontal,
                                  bool antialias);
  // One colour for each position; the positions rise from 0 to 1 across `gradientRect`.
  static void FillBlendPolygon(CDrawInfo& info, Points points, const GT::CRect& gradientRect,
                               std::span<const Color> colors, std::span<const float> positions, bool horizontal,
                               bool antialias);

  // Clockwise from start to end, in degrees from three o'clock.
  static void DrawArc(CDrawInfo& info, GT::CPoint center, int radius, int width, float startAngle, float endAngle,
                      Color color, bool antialias, bool roundCaps);
};

}  // namespace qvl::UL
