#pragma once

#include "general/geometry.h"

namespace qvl {

// A rectangle divided into equal cells, which are numbered row by row. A cell is a point: its column and its row.
struct CZelGrid {
  // The other calls need this.
  bool IsUsable() const { return shape.cx > 0 && shape.cy > 0 && !rect.IsEmpty(); }

  GT::CSize CellSize() const { return {rect.Width() / shape.cx, rect.Height() / shape.cy}; }
  GT::CPoint CellOf(int index) const { return {index % shape.cx, index / shape.cx}; }
  int IndexOf(GT::CPoint cell) const { return cell.y * shape.cx + cell.x; }
  GT::CRect CellRect(int index) const {
    const GT::CPoint cell = CellOf(index);
    return GT::CRect::At(rect.TopLeft() + GT::CPoint{cell.x * CellSize().cx, cell.y * CellSize().cy}, CellSize());
  }

  // A point outside the rectangle gives a cell outside the grid.
  GT::CPoint CellAt(GT::CPoint point) const {
    const auto along = [](int64_t offset, int cells, int length) {
      return static_cast<int>(offset * cells / length) - (offset < 0);
    };
    return {along(int64_t{point.x} - rect.left, shape.cx, rect.Width()),
            along(int64_t{point.y} - rect.top, shape.cy, rect.Height())};
  }
  GT::CPoint Clamp(GT::CPoint cell) const {
    return {std::clamp(cell.x, 0, shape.cx - 1), std::clamp(cell.y, 0, shape.cy - 1)};
  }

  GT::CRect rect;
  GT::CSize shape;  // Columns and rows.
};

}  // namespace qvl
