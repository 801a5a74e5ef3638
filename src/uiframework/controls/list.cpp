/*
 * Turns mouse, wheel and key input into a selection and into changes of row numbers that live in
 * referenced values. Those numbers are read afresh on each use, while the selection, the anchor
 * and the sort state are members. A press or key first updates the selection, then SetRows limits
 * and writes the current and visible rows. A press captures the mouse for dragging, and OnTimer
 * replays a drag beyond the edge or a held key. ReadDefinition must run before Create, because it
 * registers the references that Create writes to.
 */
#include "uiframework/controls/list.h"

#include <numeric>

#include "general/numbers.h"
#include "uiframework/resources/resource_manager.h"
#include "winui/graph_drawer.h"

namespace qvl {
namespace {

// Keeps sums of rows from overflowing, and a selection of all of them from exhausting the memory.
constexpr int kMostRows = 1 << 20;

}  // namespace

bool CZelListControl::ReadDefinition(CZelAttributes& attributes) {
  std::array<std::string, kReferenceCount> paths;
  // The scan's result is dropped, so a malformed number raises no error by itself.
  const auto lenient = [](std::string_view tag, int32_t& number) {
    return attr::Take(tag, [&number](const std::string& text) { GT::ScanInt(text, number); });
  };
  if (!CZelControl::ReadDefinition(attributes) ||
      !ReadAttributes(
          attributes, *this,
          {attr::Resource("textWriterRef", writers_[kPlain], "Unable to find text writer."),
           attr::Resource("subTextWriterRef", writers_[kEven], "Unable to find text writer."),
           attr::Resource("headerWriterRef", writers_[kHeader], "Unable to find header text writer."),
           attr::Resource("currentWriterRef", writers_[kCurrent], "Unable to find current text writer."),
           attr::Resource("selectWriterRef", writers_[kSelected], "Unable to find select text writer."),
           attr::Resource("inactiveCurrentWriterRef", writers_[kInactiveCurrent],
                          "Unable to find inactive current text writer."),
           attr::Resource("inactiveSelectWriterRef", writers_[kInactiveSelected],
                          "Unable to find inactive select text writer."),
           attr::Text("firstRowValueRef", paths[kFirstRow]), attr::Text("lastRowValueRef", paths[kLastRow]),
           attr::Text("currentRowValueRef", paths[kCurrentRow]),
           attr::Text("firstVisibleRowValueRef", paths[kFirstVisibleRow]),
           attr::Text("lastVisibleRowValueRef", paths[kLastVisibleRow]),
           attr::Text("activateValueRef", paths[kActivate]),
           attr::Take("headerTexts",
                      [this](const std::string& text) { GT::ParseEscapedStringList(text, headerTexts_); }),
           attr::Take("columnWidths", [this](const std::string& text) { GT::ParseIntList(text, columnWidths_); }),
           lenient("rowHeight", rowHeight_), lenient("sortGlyph", sortGlyph_)})) {
    return false;
  }
  // Row counts and hit tests divide by this height, so zero must not get through.
  if (rowHeight_ <= 0 || rowHeight_ > INT16_MAX) return ReportError("rowHeight is invalid.");
  // The space the listed columns leave becomes one more column: a width of 300 with columns of 100
  // and 80 adds a third of 120. The sum is 64 bits wide so that large widths cannot wrap past the
  // check.
  const int64_t rest = rect_.Width() - std::accumulate(columnWidths_.begin(), columnWidths_.end(), int64_t{0});
  if (rest <= 0 || std::ranges::any_of(columnWidths_, [](int32_t width) { return width < 0; })) {
    return ReportError("Sum of column width must be less than control width.");
  }
  columnWidths_.push_back(static_cast<int32_t>(rest));
  // Draw indexes the texts by column, so missing ones become empty and surplus ones are dropped.
  headerTexts_.resize(columnWidths_.size());

  // Value() counts from here, as the base class may have added references of its own. The loop
  // relies on kActivate being the last reference, since it is the only optional one.
  firstReference_ = GetValueRefCount();
  hasActivate_ = !paths[kActivate].empty();
  for (int reference = 0; reference < kActivate + hasActivate_; ++reference) {
    if (paths[reference].empty()) return ReportError("Value references are necessary.");
    AddValueRef(paths[reference]);
  }
  return true;
}

bool CZelListControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  // Only the writer for even rows has a substitute. Draw dereferences the writers unchecked, so a
  // null one has to fail here.
  if (!writers_[kEven]) writers_[kEven] = writers_[kPlain];
  if (std::ranges::count(writers_, nullptr) != 0) return ReportError("There is no text writer reference.");
  Value(kLastVisibleRow).SetNumberClamped(GetVisibleEnd());
  return true;
}

int CZelListControl::Row(Reference reference) const {
  return std::clamp(Value(reference).GetNumber(), -kMostRows, kMostRows);
}

// The min and max keep the bounds in the order std::clamp demands. For an empty list with first
// and last row 0 they are -1 and 0.
int CZelListControl::ClampRow(int row) const {
  return std::clamp(row, std::min(GetFirstRow(), GetLastRow() - 1), std::max(GetFirstRow(), GetLastRow() - 1));
}

// Scrolls no further than needed. With rows 10 to 14 visible, row 17 gives 17 - 5 + 1 = 13, which
// shows 13 to 17.
int CZelListControl::ScrolledTo(int row) const {
  if (row < GetFirstVisibleRow()) return row;
  return row >= GetVisibleEndClamped() ? row - GetVisibleRowCount() + 1 : GetFirstVisibleRow();
}

void CZelListControl::SetRows(std::optional<int> firstVisible, std::optional<int> current) {
  CZelModuleContext& context = GetContext();
  if (current) context.SetNumber(Value(kCurrentRow), ClampRow(*current), true);
  if (firstVisible) {
    // The lower limit is applied last so that it wins when the rows do not fill the page: with
    // rows 0 to 2 and room for 9, the upper limit is -6 and the result 0.
    const int row = std::max(GetFirstRow(), std::min(*firstVisible, GetLastRow() - GetVisibleRowCount()));
    context.SetNumber(Value(kFirstVisibleRow), row, true);
    context.SetNumber(Value(kLastVisibleRow), row + GetVisibleRowCount(), true);
  }
  context.FinishChanges();
}

// The added 1 leaves the top line to the header, which is therefore addressed as the row before
// the first visible one.
GT::CRect CZelListControl::GetCellRect(int row, int column) const {
  const int left = std::accumulate(columnWidths_.begin(), columnWidths_.begin() + column, rect_.left);
  return GT::CRect::At({left, rect_.top + rowHeight_ * (row - GetFirstVisibleRow() + 1)},
                       {columnWidths_[column], rowHeight_});
}

// Gives -1 beside the columns. A column of width 0 is never hit, because its right edge is its
// left neighbour's.
int CZelListControl::ColumnAtPoint(GT::CPoint point) const {
  for (int column = 0; column < std::ssize(columnWidths_) && point.x >= rect_.left; ++column) {
    if (point.x < GetCellRect(GetFirstVisibleRow(), column).right) return column;
  }
  return -1;
}

// The current row takes precedence over the selection, and that over the stripes. Stripes follow
// the row number, so they move along when the list scrolls.
const CZelTextWriter& CZelListControl::WriterOf(int row) const {
  if (row == GetCurrentRow()) return *writers_[HasFocus() ? kCurrent : kInactiveCurrent];
  if (selection_.contains(row)) return *writers_[HasFocus() ? kSelected : kInactiveSelected];
  return *writers_[row % 2 == 0 ? kEven : kPlain];
}

void CZelListControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  const int columnCount = static_cast<int>(columnWidths_.size());
  for (int column = 0; column < columnCount; ++column) {
    GT::CRect header = GetCellRect(GetFirstVisibleRow() - 1, column);
    header.right -= column + 1 < columnCount ? 2 : 0;
    header.bottom -= 1;
    writers_[kHeader]->DrawText(info, header, ' ' + headerTexts_[column]);
    if (column == sortColumn_ && sortGlyph_ != 0) DrawSortGlyph(info, header);
    // The end is not limited to the last row, so empty lines get their background too. GetCellText
    // is therefore also asked for rows that do not exist.
    for (int row = GetFirstVisibleRow(); row < GetVisibleEnd(); ++row) {
      WriterOf(row).DrawText(info, GetCellRect(row, column), ' ' + GetCellText(row, column));
    }
  }
}

void CZelListControl::DrawSortGlyph(UL::CDrawInfo& info, const GT::CRect& cell) const {
  const GT::CRect box = GT::CRect{cell.right - cell.Height(), cell.top, cell.right, cell.bottom}.Inset(3, 3);
  // Sorted down, the base lies at the top and the tip points downwards.
  const int base = sortedDown_ ? box.top : box.bottom;
  const GT::CPoint triangle[] = {
      {box.left, base}, {box.right, base}, {box.Center().x, sortedDown_ ? box.bottom : box.top}};
  UL::CGraphDrawer::FillPolygon(info, triangle, writers_[kHeader]->GetWriter().GetFontColor(), false);
}

// Rows outside the list are skipped, so callers may pass an anchor that lies beyond it. An
// exclusive call clears the old selection even if no row remains to select.
void CZelListControl::SelectRowsBetween(int a, int b, bool select, bool exclusive) {
  if (exclusive) selection_.clear();
  for (int row = std::max(std::min(a, b), GetFirstRow()); row <= std::min(std::max(a, b), GetLastRow() - 1); ++row) {
    if (select) {
      selection_.insert(row);
    } else {
      selection_.erase(row);
    }
  }
}

// Grows the selection into one block without gaps and never shrinks it: rows 3 and 5 extended to 8
// become 3 to 8, and extended to 4 become 3 to 5.
void CZelListControl::ExtendSelectionTo(int row) {
  if (selection_.empty()) return SelectRowsBetween(row, row, true, true);
  SelectRowsBetween(std::min(*selection_.begin(), row), std::max(*selection_.rbegin(), row), true, true);
}

// The target is not yet limited to existing rows; MoveByKey does that. Nullopt marks a key the
// list does not handle.
std::optional<int> CZelListControl::KeyTarget(const UL::CKeyEvent& event) const {
  const int current = GetCurrentRow();
  // One row less than is visible, so that neighbouring pages share a row.
  const int page = GetVisibleRowCount() - 1;
  // With Shift or Ctrl the arrows go on from the edges of the selection.
  const bool fromEdge = (event.modifiers & (UL::kShift | UL::kCtrl)) != 0;
  switch (event.key) {
    case UL::kKeyUp: return (!fromEdge ? current : selection_.empty() ? -1 : *selection_.begin()) - 1;
    case UL::kKeyDown: return (!fromEdge ? current : selection_.empty() ? -1 : *selection_.rbegin()) + 1;
    case UL::kKeyHome: return GetFirstRow();
    case UL::kKeyEnd: return GetLastRow() - 1;
    // The first press goes to the edge of the visible rows, and only from there does the next one
    // turn the page.
    case UL::kKeyPageUp: return current == GetFirstVisibleRow() ? current - page : GetFirstVisibleRow();
    case UL::kKeyPageDown: return current == GetVisibleEnd() - 1 ? current + page : GetVisibleEnd() - 1;
    default: return std::nullopt;
  }
}

// Dereferences KeyTarget unchecked, so the key must have passed the test in OnKey. Ctrl only
// changes where the arrows start; the selection is still replaced.
void CZelListControl::MoveByKey(const UL::CKeyEvent& event) {
  const int row = ClampRow(*KeyTarget(event));
  if (event.modifiers & UL::kShift) {
    ExtendSelectionTo(row);
  } else {
    SelectRowsBetween(row, row, true, true);
  }
  SetRows(ScrolledTo(row), row);
}

bool CZelListControl::OnKey(const UL::CKeyEvent& event) {
  if (!KeyTarget(event)) return false;
  if (event.kind == UL::CKeyEvent::kReleased) {
    repeat_.Stop();
    return true;
  }
  heldKey_ = event;
  repeat_.Start();
  MoveByKey(event);
  return true;
}

bool CZelListControl::OnMouse(const UL::CMouseEvent& event) {
  if (!Concerns(event)) return false;
  if (event.IsPress()) return OnPress(event);
  if (!HasCapture()) return false;
  if (event.kind == UL::CMouseEvent::kMove) {
    OnDrag(event);
  } else {
    // Under capture, whatever is neither a press nor a move ends the drag. The anchor left here
    // serves a following Shift press, which keeps it if rows are selected.
    SetCapture(false);
    anchor_ = RowAtPoint(event.point);
    autoScroll_.reset();
  }
  return true;
}

bool CZelListControl::OnPress(const UL::CMouseEvent& event) {
  const int row = RowAtPoint(event.point);
  if (row == GetFirstVisibleRow() - 1) {
    const int column = ColumnAtPoint(event.point);
    // Has to precede the update of sortColumn_, which it compares with. A second click on a column
    // flips the direction, while another column starts sorted down.
    sortedDown_ = column == -1 || column != sortColumn_ || !sortedDown_;
    sortColumn_ = column;
    Invalidate();
    return true;
  }
  if (row < GetFirstVisibleRow() || row >= GetVisibleEndClamped()) return false;
  if (!HasFocus()) SetFocus(true);
  SetCapture(true);

  int current = row;
  if (!(event.modifiers & UL::kShift) || selection_.empty()) anchor_ = row;
  if (event.modifiers & UL::kShift) {
    ExtendSelectionTo(row);
  } else if (!(event.modifiers & UL::kCtrl)) {
    SelectRowsBetween(row, row, true, true);
  } else if (row != GetCurrentRow()) {
    if (selection_.contains(row)) current = GetCurrentRow();
    SelectRowsBetween(row, row, !selection_.contains(row), false);
  }
  SetRows(std::nullopt, current);
  return true;
}

void CZelListControl::OnDrag(const UL::CMouseEvent& event) {
  const int row = ClampRow(RowAtPoint(event.point));
  int current = row;
  if (event.modifiers & UL::kShift) {
    ExtendSelectionTo(row);
  } else if (event.modifiers & UL::kCtrl) {
    // The press has already toggled the anchor row, so its state tells whether this drag adds or
    // removes rows. The current row is selected again afterwards in case the sweep removed it.
    const bool adding = selection_.contains(anchor_);
    SelectRowsBetween(anchor_, row, adding, false);
    SelectRowsBetween(GetCurrentRow(), GetCurrentRow(), true, false);
    if (!adding) current = GetCurrentRow();
  } else {
    SelectRowsBetween(anchor_, row, true, true);
  }
  const int firstVisible = ScrolledTo(row);
  // A stored event scrolls on, because the same point means a later row once the view has moved.
  // It is dropped when the limited row is already in view, as at the list's end.
  autoScroll_ = firstVisible != GetFirstVisibleRow() ? std::optional(event) : std::nullopt;
  SetRows(firstVisible, current);
}

bool CZelListControl::OnTimer() {
  // OnDrag overwrites autoScroll_ while it holds a reference to its event, hence the copy.
  if (autoScroll_ && HasCapture()) OnDrag(UL::CMouseEvent(*autoScroll_));
  if (repeat_.TakeRepeat()) MoveByKey(heldKey_);
  return false;
}

bool CZelListControl::OnWheel(const UL::CWheelInfo& wheel) {
  if (!rect_.Contains(wheel.point)) return false;
  if (GetLastRow() > GetVisibleRowCount()) SetRows(GetFirstVisibleRow() - wheel.Notches(), std::nullopt);
  return true;
}

void CZelListControl::SetFocus(bool focus) {
  CZelControl::SetFocus(focus);
  // Without this, a held key or a drag would keep moving rows after the focus has gone. The redraw
  // is due both ways, since the writers depend on the focus.
  if (!focus) {
    if (HasCapture()) SetCapture(false);
    autoScroll_.reset();
    repeat_.Stop();
  }
  Invalidate();
}

bool CZelListControl::OnValuesChanged(CZelChanges changes) {
  if (!CZelControl::OnValuesChanged(changes)) return false;
  if (hasActivate_ && IsOpen() && Value(kActivate).GetNumber() != 0) {
    // Resetting the value makes it a single request that can be made again. hasActivate_ is tested
    // first because the reference may not have been added.
    Value(kActivate).SetNumber(0);
    SetFocus(true);
  }
  return true;
}

}  // namespace qvl
