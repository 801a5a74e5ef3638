/*
 * Draws a table of bitmap states and lets the mouse, the arrow keys and Return pick one as the
 * index of the first value. While the button is held the mouse only moves current_, and the value
 * is written on release; the arrow keys write at each step. Both turn cells into indices with
 * CellToIndex() and write through WriteIfChanged(), which sends nothing for an index already set.
 * UpdateFromValues() brings current_ back in line with the value.
 */
#include "uiframework/controls/icon_list.h"

#include "uiframework/resources/resource_manager.h"
#include "winui/graph_drawer.h"

namespace qvl {

bool CZelIconListControl::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelControl::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {attr::Resource("bitmapRef", bitmap_, "Unable to find bitmap."),
                       attr::Size("tableSize", tableSize_), attr::Color("currentColor", currentColor_),
                       attr::Flag("alwaysActive", alwaysActive_), attr::Flag("highlight", highlight_)})) {
    return false;
  }
  if (!bitmap_) return ReportError("There is no bitmap reference.");
  // The grid divides by its columns and rows and by the sides of the rectangle, so a zero among
  // them has to be refused here.
  if (!Grid().IsUsable()) return ReportError("tableSize is invalid.");
  return GetValueRefCount() > 0 || ReportError("There is no value reference.");
}

bool CZelIconListControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  return bitmap_->Acquire() || ReportError("Unable to create bitmap.");
}

void CZelIconListControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  const GT::CSize picture = bitmap_->GetStateSize();
  for (int item = 0; item < ItemCount(); ++item) {
    const GT::CRect cell = Grid().CellRect(item);
    const GT::CPoint margin{(cell.Width() - picture.cx) / 2, (cell.Height() - picture.cy) / 2};
    // With highlight_ the states come in pairs: item 3 is drawn from state 6, or from state 7
    // while it is the current one.
    bitmap_->DrawState(info, cell.TopLeft() + margin, highlight_ ? 2 * item + (item == current_) : item);
  }
  UL::CGraphDrawer::DrawRectangle(info, Grid().CellRect(current_).Inset(1, 1), 1, currentColor_, false);
}

int32_t CZelIconListControl::CellToIndex(GT::CPoint cell, bool keep) const {
  const CZelValue& value = GetValueRefBuffer();
  const int inTable = Grid().IndexOf(Grid().Clamp(cell));
  const int32_t index = ClampIndex(inTable, value.GetDefinition().GetIndexCount());
  // In a table of 4 by 2 with a value of 6 indices, cell {3, 1} has the number 7, which is clamped
  // to 5. As 5 is not 7, the cell counts as outside: with `keep` the present index is returned,
  // without it 5.
  const bool outside = Grid().Clamp(cell) != cell || index != inTable;
  return ClampIndex(keep && outside ? value.GetIndexClamped() : index, ItemCount());
}

void CZelIconListControl::WriteIfChanged(int reference, int32_t index) {
  // The second value is optional, so callers may name a reference that the definition did not
  // give.
  if (reference < GetValueRefCount() && GetValueRefBuffer(reference).GetIndex() != index)
    WriteIndex(GetValueRefBuffer(reference), index, true);
}

bool CZelIconListControl::OnMouse(const UL::CMouseEvent& event) {
  if (!Concerns(event)) return false;
  if (event.IsPress()) {
    SetFocus(true);
    SetCapture(true);
  }
  if (!HasCapture()) return false;
  const int32_t pointed = CellToIndex(Grid().CellAt(event.point), true);
  if (pointed != current_) Invalidate();
  current_ = pointed;
  if (event.kind == UL::CMouseEvent::kRelease) {
    SetCapture(false);
    WriteIfChanged(0, pointed);
    WriteIfChanged(1, 0);
  }
  return true;
}

bool CZelIconListControl::OnKey(const UL::CKeyEvent& event) {
  const bool down = event.kind == UL::CKeyEvent::kPressed;
  if (down && event.key == UL::kKeyReturn) {
    // The choice is copied first, because the write to the second value may bring on
    // UpdateFromValues(), which sets current_ back to the index the first value still has.
    const int32_t chosen = current_;
    WriteIfChanged(1, 0);
    WriteIfChanged(0, chosen);
    return true;
  }
  if (!event.IsArrow()) return false;
  heldKey_ = event.key;
  down ? repeat_.Start() : repeat_.Stop();
  // The first step is made at once, and OnTimer() makes the repeated ones.
  if (down) MoveByKey();
  return true;
}

void CZelIconListControl::MoveByKey() {
  current_ = CellToIndex(Grid().Neighbour(current_, heldKey_), false);
  WriteIfChanged(0, current_);
}

bool CZelIconListControl::OnTimer() {
  if (HasFocus() && repeat_.TakeRepeat()) MoveByKey();
  return false;
}

bool CZelIconListControl::Open() {
  if (alwaysActive_) SeizeFocus();
  return CZelControl::Open();
}

void CZelIconListControl::SetFocus(bool focus) {
  // The repeat stops even when an "alwaysActive" list then refuses to lose the focus.
  if (!focus) repeat_.Stop();
  if (focus || !alwaysActive_ || !IsOpen()) CZelControl::SetFocus(focus);
}

}  // namespace qvl
