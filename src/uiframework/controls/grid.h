#pragma once

#include "winui/events.h"

namespace qvl {

// A rectangle divided into equal cells, which are numbered. A cell is a point: its column and its row.
struct CZelGrid {
  // The other calls need this.
  bool IsUsable() const { return shape.cx > 0 && shape.cy > 0 && !rect.IsEmpty(); }

  GT::CSize CellSize() const { return {rect.Width() / shape.cx, rect.Height() / shape.cy}; }
  GT::CPoint CellOf(int index) const {
    return byColumns ? GT::CPoint{index / shape.cy, index % shape.cy} : GT::CPoint{index % shape.cx, index / shape.cx};
  }
  int IndexOf(GT::CPoint cell) const { return byColumns ? cell.x * shape.cy + cell.y : cell.y * shape.cx + cell.x; }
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

  std::optional<int> IndexAt(GT::CPoint point) const {
    return rect.Contains(point) ? std::optional(IndexOf(CellAt(point))) : std::nullopt;
  }
  // The neighbour in an arrow key's direction, or the same cell at an edge.
  GT::CPoint Neighbour(int index, int arrowKey) const {
    constexpr GT::CPoint kMoves[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    return Clamp(CellOf(index) + kMoves[arrowKey - UL::kKeyUp]);
  }

  GT::CRect rect;
  GT::CSize shape;         // Columns and rows.
  bool byColumns = false;  // The numbers run down the columns, not along the rows.
};

}  // namespace qvl
