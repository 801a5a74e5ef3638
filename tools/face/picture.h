#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "face/theme.h"

namespace qvl::face {

struct Point {
  double x, y;
};

// The distance of a point from an outline, negative inside it.
using Shape = std::function<double(Point)>;

Shape RoundedBox(double x, double y, double width, double height, double radius);
Shape Disc(Point centre, double radius);
Shape Stroke(std::vector<Point> points, double width);
// Angles are in degrees, clockwise from the top.
Shape Arc(Point centre, double radius, double from, double to, double width);
Point OnCircle(Point centre, double radius, double angle);
Shape Without(Shape shape, Shape hole);

// A strip of equally sized states, one below the other, which starts out transparent.
class Picture {
 public:
  Picture(int width, int height, int stateCount = 1);

  void Fill(int state, const Shape& shape, Color color);
  int StateCount() const { return stateCount_; }
  void Save(const std::filesystem::path& path) const;

  // In the picture's own pixels, all states, top row first.
  int PixelWidth() const { return width_; }
  int PixelHeight() const { return height_ * stateCount_; }
  const std::vector<Color>& Pixels() const { return pixels_; }

 private:
  int width_, height_, stateCount_;  // Of one state, in the picture's own pixels.
  std::vector<Color> pixels_;
};

}  // namespace qvl::face
