/*
 * Turns the value's index into a bitmap state for drawing, and the pointer's height into an index
 * for dragging. BeginDrag() places span_, an upright strip, so that the present index lies under
 * the pointer. DragTo() then writes changes that are not final, and EndDrag() writes the final one
 * if the pointer has moved. Create() has to settle the bitmap and its range of states before a
 * state can be worked out.
 */
#include "uiframework/controls/knob.h"

#include <cstdlib>
#include <functional>

#include "general/numbers.h"

namespace qvl {
namespace {

constexpr int kPixelsAnIndex = 15;
constexpr int kLongestSpan = 200;
constexpr int kSpanHalfWidth = 4;
constexpr int kLargestAngle = 3600;

}  // namespace

bool CZelKnobControl::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelSingleDragControl::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {bitmap_.Rule("bitmapRef"),
                       {"angleRange", [this](const std::string& text) { return ReadAngles(text); }},
                       {"bitmapStateRange", [this](const std::string& text) { return ReadStateRange(text); }}})) {
    return false;
  }
  if (angles_.empty()) angles_ = {30, 330};
  return true;
}

std::string CZelKnobControl::ReadAngles(const std::string& text) {
  const auto isWild = [](int32_t angle) { return angle < -kLargestAngle || angle > kLargestAngle; };
  if (!GT::ParseIntList(text, angles_) || std::ranges::any_of(angles_, isWild)) return "angleRange is invalid.";
  if (angles_.size() < 2) return "angleRange must be greater than 1.";
  // Equal neighbours are refused too, so 30, 90, 90 fails. The first and last angle therefore
  // differ, and IndexToState() can divide by their distance.
  return std::ranges::adjacent_find(angles_, std::greater_equal()) == angles_.end() ? "" : "angleRange must be sorted.";
}

std::string CZelKnobControl::ReadStateRange(const std::string& text) {
  if (!GT::ScanIntPair(text, firstState_, lastState_)) return "Bitmap state range range is invalid.";
  return firstState_ < lastState_ ? "" : "Bitmap state max must be greater than angle min.";
}

bool CZelKnobControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelSingleDragControl::Create(instance, parent)) return ReportError("Unable to create knob.");
  // A value with only one index is refused here, because the drawing and the drag divide by
  // GetCount() - 1.
  if (!CheckValue()) return false;
  if (!bitmap_.Bind(*this) || !bitmap_.Get()) return ReportError("Unable to create bitmap or find bitmap reference.");
  const int states = bitmap_->GetStateCount();
  firstState_ = ClampIndex(firstState_, states);
  lastState_ = lastState_ == -1 ? states - 1 : ClampIndex(lastState_, states);
  // The definition's rectangle gives only the position; the size is that of one state.
  rect_ = GT::CRect::At(rect_.TopLeft(), bitmap_->GetStateSize());
  return true;
}

int32_t CZelKnobControl::IndexToState(int32_t index) {
  int64_t part = index;
  int64_t whole = GetCount() - 1;
  if (const int32_t stops = static_cast<int32_t>(angles_.size()); stops > 2) {
    // With angles 30, 90 and 330, 101 indices and states 0 to 60, index 40 is nearest to the stop
    // at 90. That is 60 of 300 degrees, so state 12 is shown; with two angles it would be 24.
    part = angles_[ClampIndex(RoundedQuotient(part * (stops - 1), whole), stops)] - angles_.front();
    whole = angles_.back() - angles_.front();
  }
  return ClampIndex(firstState_ + RoundedQuotient((lastState_ - firstState_) * part, whole), bitmap_->GetStateCount());
}

void CZelKnobControl::Draw(UL::CDrawInfo& info) {
  if (info.IsVisible(rect_)) bitmap_->DrawState(info, rect_.TopLeft(), IndexToState(GetIndex()));
}

bool CZelKnobControl::IsWithin(GT::CPoint point, GT::CPoint centre, int radius) {
  const double dx = static_cast<double>(point.x) - centre.x;
  const double dy = static_cast<double>(point.y) - centre.y;
  return dx * dx + dy * dy < static_cast<double>(radius) * radius;
}

void CZelKnobControl::BeginDrag(const UL::CMouseEvent& event) {
  moved_ = fine_ = false;
  if (ResetToDefault(event)) return;
  lastPoint_ = event.point;
  // A knob 40 pixels high with 101 indices gets a span of 160, and one with 5 indices a span of
  // 75. Limiting the count first keeps the product from overflowing.
  const int length = std::min({std::min(GetCount(), kLongestSpan) * kPixelsAnIndex, kLongestSpan, 4 * rect_.Height()});
  // At index 25 of 101 and a length of 160, the bottom lies 40 pixels below the pointer and the
  // top 120 above it, so the value does not jump when the drag starts.
  const int bottom = event.point.y + RoundedQuotient(int64_t{length} * GetIndex(), GetCount() - 1);
  span_ = {event.point.x - kSpanHalfWidth, bottom - length, event.point.x + kSpanHalfWidth, bottom};
}

void CZelKnobControl::DragTo(const UL::CMouseEvent& event) {
  if (event.point == lastPoint_) return;
  fine_ = IsFine(event);
  // lastPoint_ stays as it is here, so slow moves add up until they reach two pixels.
  if (fine_ && std::abs(event.point.y - lastPoint_.y) < 2) return;
  SetIndex(PointToIndex(event.point), false);
  lastPoint_ = event.point;
  moved_ = true;
}

void CZelKnobControl::EndDrag(const UL::CMouseEvent& event) {
  if (!moved_) return;
  // In a fine drag, a release within one pixel of lastPoint_ counts as being there, so a tremor
  // while letting go is ignored.
  if (!fine_ || std::abs(event.point.y - lastPoint_.y) > 1) lastPoint_ = event.point;
  SetIndex(PointToIndex(lastPoint_), true);
}

int32_t CZelKnobControl::PointToIndex(GT::CPoint point) {
  // Moving sideways lengthens the strip at both ends. At 48 pixels from its centre the stretch is
  // 48 - 8 = 40, so a span of 160 becomes 240 and each pixel counts for less.
  const int stretch = std::max(0, std::abs(point.x - span_.Center().x) - span_.Width());
  const int low = span_.bottom + stretch;
  const int high = span_.top - stretch;
  int64_t index = RoundedQuotient(int64_t{GetCount() - 1} * (point.y - low), high - low);
  // A fine drag goes at most one index at a time, up when the pointer has risen since lastPoint_
  // and down when it has sunk.
  if (fine_ && std::abs(index - GetIndex()) > 1)
    index = int64_t{GetIndex()} + std::clamp(lastPoint_.y - point.y, -1, 1);
  return ClampIndex(index, GetCount());
}

}  // namespace qvl
