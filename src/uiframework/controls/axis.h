#pragma once

#include <cstdlib>

#include "general/geometry.h"

namespace qvl {

// Lets a linear control be written once for both of its directions.
struct CZelAxis {
  int Along(GT::CPoint point) const { return horizontal ? point.x : point.y; }
  int Across(GT::CPoint point) const { return horizontal ? point.y : point.x; }
  int Along(GT::CSize size) const { return horizontal ? size.cx : size.cy; }
  int Across(GT::CSize size) const { return horizontal ? size.cy : size.cx; }
  // The left or top edge, and the right or bottom one.
  int Start(const GT::CRect& rect) const { return Along(rect.TopLeft()); }
  int End(const GT::CRect& rect) const { return Start(rect) + Along(rect.GetSize()); }

  GT::CPoint MakePoint(int along, int across) const {
    return horizontal ? GT::CPoint{along, across} : GT::CPoint{across, along};
  }
  // The part of a rectangle between two positions along the axis.
  GT::CRect Between(const GT::CRect& rect, int start, int end) const {
    return horizontal ? GT::CRect{start, rect.top, end, rect.bottom} : GT::CRect{rect.left, start, rect.right, end};
  }

  // A slider's value grows to the right or upwards.
  int Growth() const { return horizontal ? 1 : -1; }
  // How much longer a slider's track becomes at each end, and so how much finer the drag, with the pointer off to its
  // side.
  int Stretch(const GT::CRect& rect, GT::CPoint pointer) const {
    return std::max(0, std::abs(Across(pointer) - Across(rect.Center())) - Across(rect.GetSize()));
  }

  bool horizontal = false;
};

// The pixel of an index on a track that runs from the first index to the last, either way round.
constexpr int TrackPosition(int from, int to, int64_t index, int32_t count) {
  const int64_t position = count > 1 ? ((to - from) * index * 2 / (count - 1) + 2 * from + 1) / 2 : from;
  return static_cast<int>(std::clamp<int64_t>(position, std::min(from, to), std::max(from, to)));
}

}  // namespace qvl
