/*
 * Draws pictures from shapes and saves them as PNG. A shape is a function that gives a point's
 * distance from its edge, negative inside, so shapes can be combined by arithmetic before
 * Picture::Fill turns the distance into smooth coverage. A picture holds its states one below
 * another, and later fills blend over earlier ones.
 */
#include "face/picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace qvl::face {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The two ends must differ, since their squared distance is the divisor.
  const double along = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return Distance(p, {a.x + along * dx, a.y + along * dy});
}

}  // namespace

Shape RoundedBox(double x, double y, double width, double height, double radius) {
  return [=](Point p) {
    // For a 10 by 10 box at 0,0 with radius 2, the point 12,5 gives dx 4 and dy -3, hence 4 + 0 -
    // 2 = 2 outside.
    const double dx = std::abs(p.x - x - width / 2) - width / 2 + radius;
    const double dy = std::abs(p.y - y - height / 2) - height / 2 + radius;
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0) - radius;
  };
}

Shape Disc(Point centre, double radius) {
  return [=](Point p) { return Distance(p, centre) - radius; };
}

Shape Stroke(std::vector<Point> points, double width) {
  return [points = std::move(points), width](Point p) {
    double nearest = INFINITY;
    for (size_t i = 1; i < points.size(); ++i)
      nearest = std::min(nearest, DistanceToSegment(p, points[i - 1], points[i]));
    return nearest - width / 2;
  };
}

// Degrees run clockwise from the top, as y grows downwards: 90 is the rightmost point.
Point OnCircle(Point centre, double radius, double angle) {
  return {centre.x + radius * std::sin(angle * kDegree), centre.y - radius * std::cos(angle * kDegree)};
}

Shape Arc(Point centre, double radius, double from, double to, double width) {
  return [=](Point p) {
    // atan2 yields -180 to 180, so an arc cannot run across the bottom.
    const double angle = std::atan2(p.x - centre.x, centre.y - p.y) / kDegree;
    return Distance(p, OnCircle(centre, radius, std::clamp(angle, std::min(from, to), std::max(from, to)))) - width / 2;
  };
}

Shape Without(Shape shape, Shape hole) {
  return [shape = std::move(shape), hole = std::move(hole)](Point p) { return std::max(shape(p), -hole(p)); };
}

Picture::Picture(int width, int height, int stateCount)
    : width_(width * kScale),
      height_(height * kScale),
      stateCount_(stateCount),
      pixels_(width_ * height_ * stateCount, Color{.alpha = 0}) {}

void Picture::Fill(int state, const Shape& shape, Color color) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // An edge through the pixel's centre covers half of it.
      const double coverage = std::clamp(0.5 - kScale * shape({(x + 0.5) / kScale, (y + 0.5) / kScale}), 0.0, 1.0);
      const double over = coverage * color.alpha / 255;
      // This also avoids a division by zero below where the pixel is still fully transparent.
      if (over == 0) continue;
      Color& pixel = pixels_[(state * height_ + y) * width_ + x];
      const double under = (1 - over) * pixel.alpha / 255;
      const auto mix = [&](int a, int b) {
        return static_cast<uint8_t>(std::lround((a * over + b * under) / (over + under)));
      };
      pixel = {mix(color.red, pixel.red), mix(color.green, pixel.green), mix(color.blue, pixel.blue),
               static_cast<uint8_t>(std::lround(255 * (over + under)))};
    }
  }
}

void Picture::Save(const std::filesystem::path& path) const {
  // sizeof(Color) serves as the channel count, so Color must stay four bytes in the order red,
  // green, blue, alpha.
  if (!stbi_write_png(path.c_str(), width_, height_ * stateCount_, sizeof(Color), pixels_.data(), 0)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace qvl::face
