/*
 * Converts between the value's index and the knob's place along the track. UpdateFromValues() puts
 * the knob where the index says, and the mouse goes the other way through PointToIndex(). A press
 * decides where the knob is held, moves set provisional indexes, and the release sets the final
 * one. Fine dragging depends on lastPoint_, the last point that was acted on.
 */
#include "uiframework/controls/slider.h"

namespace qvl {

bool CZelSliderControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelSingleDragControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this,
                        {bitmap_.Rule("bitmapRef"), attr::Bit("direction", axis_.horizontal),
                         attr::IntInRange("resolution", resolution_, 1, INT32_MAX, "resolution must be 1 over."),
                         attr::Bit("clickable", clickable_)});
}

bool CZelSliderControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelSingleDragControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!CheckValue()) return false;
  if (!bitmap_.Bind(*this) || !bitmap_.Get()) return ReportError("Unable to create bitmap or find bitmap reference.");
  // The knob must leave some travel, because PointToIndex() divides by it.
  return axis_.Along(bitmap_->GetStateSize()) < axis_.Along(rect_.GetSize()) ||
         ReportError(axis_.horizontal ? "Knob width must be less than base width."
                                      : "Knob height must be less than base height.");
}

GT::CPoint CZelSliderControl::IndexToPosition(int32_t index) {
  const GT::CSize size = bitmap_->GetStateSize();
  int from = axis_.Start(rect_);
  int to = axis_.End(rect_) - axis_.Along(size);
  // Vertical sliders grow upwards: with a base from 0 to 100 and a knob of 20, index 0 lies at 80
  // and the last at 0.
  if (!axis_.horizontal) std::swap(from, to);
  return axis_.MakePoint(TrackPosition(from, to, index, GetCount()),
                         axis_.Across(rect_.Center()) - axis_.Across(size) / 2);
}

int32_t CZelSliderControl::PointToIndex(GT::CPoint point) {
  const int stretch = axis_.Stretch(rect_, point);
  int from = axis_.Start(rect_) - stretch;
  int to = axis_.End(rect_) + stretch - axis_.Along(knob_.GetSize());
  if (!axis_.horizontal) std::swap(from, to);
  int64_t index = RoundedQuotient(int64_t{axis_.Along(point) - grab_.value_or(0) - from} * (GetCount() - 1), to - from);
  // Keeps the present index's remainder, so that a drag moves in whole resolutions: at resolution
  // 10, from index 3, a raw 47 becomes 43.
  index += GetIndex() % resolution_ - index % resolution_;
  const int64_t own = GetValueRefBuffer().GetIndexClamped();
  // A fine drag goes one index at a time in the pointer's direction, however far off the pointer
  // is: from 50, a raw 58 gives 51.
  if (fine_ && std::abs(index - own) > 1)
    index = own + std::clamp(axis_.Along(point - lastPoint_) * axis_.Growth(), -1, 1);
  return ClampIndex(index, GetCount());
}

void CZelSliderControl::UpdateFromValues() {
  knob_ = GT::CRect::At(IndexToPosition(GetIndex()), bitmap_->GetStateSize());
}

GT::CRect CZelSliderControl::Extent() const {
  return rect_.Union(axis_.Between(knob_, axis_.Start(rect_), axis_.End(rect_)));
}

void CZelSliderControl::Draw(UL::CDrawInfo& info) { bitmap_->DrawState(info, knob_.TopLeft(), 0); }

void CZelSliderControl::BeginDrag(const UL::CMouseEvent& event) {
  // If grab_ stays empty, as after a reset or a press beside a clickable slider's knob, DragTo()
  // ignores the moves.
  moved_ = fine_ = false;
  grab_.reset();
  if (ResetToDefault(event)) return;
  lastPoint_ = event.point;
  if (knob_.Contains(event.point)) {
    grab_ = axis_.Along(event.point - knob_.TopLeft());
  } else if (!clickable_) {
    grab_ = axis_.Along(knob_.GetSize()) / 2;
    moved_ = true;
    SetIndex(PointToIndex(event.point), false);
  }
}

void CZelSliderControl::DragTo(const UL::CMouseEvent& event) {
  // A move event without movement must not turn a click into a drag.
  if (event.point == lastPoint_) return;
  fine_ = IsFine(event);
  // Small fine moves leave lastPoint_ alone, so they add up until they reach two pixels.
  if (!grab_ || (fine_ && std::abs(axis_.Along(event.point - lastPoint_)) < 2)) return;
  SetIndex(PointToIndex(event.point), false);
  // Only now, since PointToIndex() needs the previous point to tell the direction.
  lastPoint_ = event.point;
  moved_ = true;
}

void CZelSliderControl::EndDrag(const UL::CMouseEvent& event) {
  if (moved_) {
    if (!fine_ || std::abs(axis_.Along(event.point - lastPoint_)) > 1) lastPoint_ = event.point;
    SetIndex(PointToIndex(lastPoint_), true);
  } else if (clickable_) {
    // The last index wraps round to 0, and the max avoids a division by zero when there are no
    // indexes.
    SetIndex((GetIndex() + 1) % std::max(GetCount(), 1), true);
  }
}

}  // namespace qvl
