// An opaque off-screen surface with the system's vector drawing and text. It needs no display. Call with the UI lock
// held.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fonts.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace qvl::platform {

// Points name the centres of pixels.
struct Shape {
  enum class Kind {
    kLines,
    kPolygon,
    kBeziers,  // 3n + 1 points.
    kArc,      // Around the first point.
  };

  Kind kind;
  std::span<const Point> points;
  bool antialias = false;
  int radius = 0;
  float startAngle = 0;  // Degrees, clockwise from the positive x axis.
  float sweepAngle = 0;
};

struct Pen {
  Color color;
  int width = 1;
  bool roundCaps = false;
};

// One stop is a solid colour; more make a linear gradient whose positions run from 0 at `start` to 1 at `end`.
struct Brush {
  struct Stop {
    float position;
    Color color;
  };

  std::vector<Stop> stops;
  Point start;
  Point end;
};

class Canvas {
 public:
  // Null when the size is empty or cannot be had.
  static std::unique_ptr<Canvas> Create(Size size);
  virtual ~Canvas() = default;

  // For direct reading and writing until the next drawing call. The alpha bytes mean nothing.
  virtual PixelView Pixels() = 0;

  virtual void Stroke(const Shape& shape, const Pen& pen, const Rect& clip) = 0;
  // Closes the shape and fills it by the even-odd rule.
  virtual void Fill(const Shape& shape, const Brush& brush, const Rect& clip) = 0;
  // `corner` is where the top of the line begins: its top left, or its bottom left with a vertical font.
  virtual void Write(std::string_view text, const Font& font, Color color, Point corner, const Rect& clip) = 0;
};

}  // namespace qvl::platform
