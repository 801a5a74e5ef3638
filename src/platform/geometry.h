// The plain records in which positions, sizes, rectangles and colours pass between the windowing system and the layers
// above it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qvl::platform {

struct Point {
  int32_t x = 0;
  int32_t y = 0;

  friend constexpr bool operator==(Point, Point) = default;
  friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;

  friend constexpr bool operator==(Size, Size) = default;
};

// Left and top are inside, right and bottom are not. Nothing keeps the corners in order.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  static constexpr Rect At(Point corner, Size size) {
    return {corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
  }
  // As they come, (5, 1) and (2, 8) give a width of -3; normalised, they give {2, 1, 5, 8}.
  static constexpr Rect FromPoints(Point a, Point b, bool normalise = false) {
    if (!normalise) return {a.x, a.y, b.x, b.y};
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr Size GetSize() const { return {Width(), Height()}; }
  constexpr Point TopLeft() const { return {left, top}; }
  // Division drops the fraction towards zero: edges at 10 and 15 give 12, edges at -3 and 0 give
  // -1.
  constexpr Point Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // Corners out of order count as empty too, which Meets() relies on.
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Compares edges only, so an empty rectangle on the right edge is contained, although a point
  // there is not.
  constexpr bool Contains(const Rect& r) const {
    return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
  }
  constexpr bool Meets(const Rect& r) const { return !Intersection(r).IsEmpty(); }

  // These return a new rectangle.
  [[nodiscard]] constexpr Rect Offset(Point by) const { return {left + by.x, top + by.y, right + by.x, bottom + by.y}; }
  [[nodiscard]] constexpr Rect MovedTo(Point corner) const { return At(corner, GetSize()); }
  // Negative amounts grow the rectangle. Too large an inset crosses the edges: a width of 10 inset
  // by 6 becomes -2, which IsEmpty() reports.
  [[nodiscard]] constexpr Rect Inset(int32_t dx, int32_t dy) const {
    return {left + dx, top + dy, right - dx, bottom - dy};
  }
  // For rectangles that lie apart the edges come out crossed: 0 to 10 and 20 to 30 give left 20
  // and right 10.
  [[nodiscard]] constexpr Rect Intersection(const Rect& r) const {
    return {std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom)};
  }
  [[nodiscard]] constexpr Rect Union(const Rect& r) const {
    // An empty rectangle adds nothing; otherwise a default one would stretch the result to the
    // origin.
    if (IsEmpty() || r.IsEmpty()) return IsEmpty() ? r : *this;
    return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right), std::max(bottom, r.bottom)};
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Alpha 255 is opaque.
struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  constexpr void Set(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) { *this = {red, green, blue, alpha}; }
  // Each byte is widened before its shift, so that a high alpha cannot run into the sign bit of an
  // int. Opaque red gives 0xFFFF0000.
  constexpr uint32_t ToArgb() const { return uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b; }

  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace qvl::platform
