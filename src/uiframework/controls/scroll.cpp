/*
 * Scrolls by moving the two ends of a current range together within a scroll range.
 * CZelScrollRange is a snapshot of the four values, so handlers build a new one instead of keeping
 * it. The scroll bar computes its knob from the snapshot in UpdateFromValues, and PointToIndex
 * converts a pointer position back for dragging and paging. Scroll buttons move the same range by
 * a fixed step. Letting go of either control sets the operated value to 1.
 */
#include "uiframework/controls/scroll.h"

#include "uiframework/resources/resource_manager.h"
#include "winui/graph_drawer.h"

namespace qvl {
namespace {

// Used directly as reference indices. That works because both controls refuse to have earlier
// references and add the paths in this order.
enum Reference { kCurrentLower, kCurrentUpper, kScrollLower, kScrollUpper, kOperated };

constexpr int kShortestKnob = 10;

int64_t Scaled(int64_t amount, int64_t numerator, int64_t denominator) {
  const double scaled = static_cast<double>(amount) * static_cast<double>(numerator) / static_cast<double>(denominator);
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): lround would round a negative amount differently.
  return static_cast<int64_t>(scaled + 0.5);
}

}  // namespace

CZelScrollRange::Paths CZelScrollRange::ReadPaths(CZelAttributes& attributes, const CZelControl& control) {
  Paths paths;
  ReadAttributes(
      attributes, control,
      {attr::Text("currentRangeLowerValueRef", paths[kCurrentLower]),
       attr::Text("currentRangeUpperValueRef", paths[kCurrentUpper]),
       attr::Text("scrollRangeLowerValueRef", paths[kScrollLower]),
       attr::Text("scrollRangeUpperValueRef", paths[kScrollUpper]), attr::Text("operatedValueRef", paths[kOperated])});
  return paths;
}

// The span and the length are computed from position and start, so the class must declare those
// two first.
CZelScrollRange::CZelScrollRange(const CZelControl& control)
    : position(control.GetValueRefBuffer(kCurrentLower).GetIndex()),
      span(control.GetValueRefBuffer(kCurrentUpper).GetIndex() - position),
      start(control.GetValueRefBuffer(kScrollLower).GetIndex()),
      length(control.GetValueRefBuffer(kScrollUpper).GetIndex() - start),
      control_(control) {}

// Both ends shift equally, which keeps the span: 10 to 20 moved to 15 becomes 15 to 25.
void CZelScrollRange::MoveTo(int64_t lower, bool final) const {
  if (lower == position) return;
  control_.GetContext().SetIndex(control_.GetValueRefBuffer(kCurrentLower), static_cast<int32_t>(lower), final);
  control_.WriteIndex(control_.GetValueRefBuffer(kCurrentUpper), static_cast<int32_t>(lower + span), final);
}

void CZelScrollRange::MarkOperated() const { control_.WriteIndex(control_.GetValueRefBuffer(kOperated), 1, true); }

bool CZelScrollControl::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelDragControl::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {attr::Bit("direction", axis_.horizontal, "Direction must be 0 or 1 for scroll.",
                                 "Direction is invalid for scroll."),
                       attr::Color("knobColor", knobColor_, "Knob color is invalid for scroll."),
                       attr::Resource("bitmapRef", bitmap_, "Knob bitmap is invalid for scroll.")}) ||
      GetValueRefCount() != 0) {
    return false;
  }
  for (const std::string& path : CZelScrollRange::ReadPaths(attributes, *this)) AddValueRef(path);
  return true;
}

bool CZelScrollControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelDragControl::Create(instance, parent)) return ReportError("Unable to create scroll.");
  if (!GetValueRefBuffer().GetDefinition().IsNumber()) return ReportError("Referred value must be integer for scroll.");
  return !bitmap_ || bitmap_->Acquire() || ReportError("Unable to create bitmap for scroll.");
}

void CZelScrollControl::UpdateFromValues() {
  const CZelScrollRange range(*this);
  knob_ = rect_;
  // With nowhere to scroll the knob fills the bar. Leaving here also keeps zero out of the
  // divisions below.
  if (range.Travel() == 0 || range.length <= 0) return;
  const int64_t track = axis_.Along(rect_.GetSize());
  // A track of 200 with a span of 25 in a length of 100 gives a knob of 50. The track's limit is
  // applied last, so a track of 8 gets a knob of 8 despite the minimum.
  const int64_t length = std::min(std::max<int64_t>(Scaled(track, range.span, range.length), kShortestKnob), track);
  const int64_t start =
      axis_.Start(rect_) + Scaled(track - length, range.Clamp(range.position) - range.start, range.Travel());
  knob_ = axis_.Between(rect_, static_cast<int>(start), static_cast<int>(start + length));
}

void CZelScrollControl::Draw(UL::CDrawInfo& info) {
  bitmap_ ? bitmap_->DrawResized(info, knob_, 0) : UL::CGraphDrawer::FillRectangle(info, knob_, knobColor_);
}

// Reverses the placement in UpdateFromValues. Subtracting grab_ keeps the grabbed spot of the knob
// under the pointer, and a knob that fills the bar leaves no room to divide by.
int64_t CZelScrollControl::PointToIndex(GT::CPoint point) const {
  const CZelScrollRange range(*this);
  const int room = axis_.Along(rect_.GetSize()) - axis_.Along(knob_.GetSize());
  if (room == 0) return range.start;
  return range.Clamp(range.start + Scaled(axis_.Along(point) - grab_ - axis_.Start(rect_), range.Travel(), room));
}

void CZelScrollControl::BeginDrag(const UL::CMouseEvent& event) {
  lastPoint_ = event.point;
  paging_ = 0;
  grab_ = axis_.Along(event.point - knob_.TopLeft());
  if (knob_.Contains(event.point)) return;
  // The sign tells on which side of the knob the press was, so it is read before grab_ is replaced
  // by half the knob's length.
  paging_ = grab_ > 0 ? 1 : -1;
  grab_ = axis_.Along(knob_.GetSize()) / 2;
  repeat_.Start();
  // The first page turns at once; the timer only paces the following ones.
  PageStep();
}

// Paging stops with the knob's middle under the pointer, which from then on drags it.
void CZelScrollControl::PageStep() {
  const CZelScrollRange range(*this);
  if (range.Travel() == 0) return;
  // A page keeps one unit of the old range in view: a span of 10 moves by 9. The minimum of 1
  // keeps a tiny span moving.
  const int64_t paged = range.Clamp(range.position + paging_ * std::max<int64_t>(range.span - 1, 1));
  // Stops at the pointer's index so that a page cannot overshoot it.
  const int64_t target =
      paging_ > 0 ? std::min(paged, PointToIndex(lastPoint_)) : std::max(paged, PointToIndex(lastPoint_));
  if (target == range.position) paging_ = 0;
  range.MoveTo(target, false);
}

void CZelScrollControl::DragTo(const UL::CMouseEvent& event) {
  if (event.point == lastPoint_) return;
  // Recorded during paging too, because PageStep takes its limit from this point.
  lastPoint_ = event.point;
  if (paging_ == 0) CZelScrollRange(*this).MoveTo(PointToIndex(event.point), false);
}

void CZelScrollControl::EndDrag(const UL::CMouseEvent&) { CZelScrollRange(*this).MarkOperated(); }

bool CZelScrollControl::OnTimer() {
  // TakeRepeat comes last because a true answer restarts the timeout, which would waste a repeat
  // if no paging followed.
  if (HasCapture() && paging_ != 0 && repeat_.TakeRepeat()) PageStep();
  return false;
}

bool CZelScrollControl::OnWheel(const UL::CWheelInfo& wheel) {
  if (!HitTest(wheel.point)) return false;
  const CZelScrollRange range(*this);
  // Positive notches lead towards the start. The wheel counts as handled even when there is
  // nothing to scroll.
  if (range.Travel() > 0) range.MoveTo(range.Clamp(range.position - wheel.Notches()), false);
  return true;
}

bool CZelScrollButtonControl::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelIncrementButtonControl::ReadDefinition(attributes) || GetValueRefCount() != 0) return false;
  for (const std::string& path : CZelScrollRange::ReadPaths(attributes, *this)) AddValueRef(path);
  return true;
}

bool CZelScrollButtonControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  return CZelIncrementButtonControl::Create(instance, parent) || ReportError("Unable to create.");
}

// Unlike the scroll bar's moves, each step is written as final.
void CZelScrollButtonControl::Step() {
  const CZelScrollRange range(*this);
  range.MoveTo(range.Clamp(range.position + deltaValue_), true);
}

// The operated value is set on release even if the range was already at its limit and did not
// move.
void CZelScrollButtonControl::OnRelease(const UL::CMouseEvent& event) {
  CZelIncrementButtonControl::OnRelease(event);
  CZelScrollRange(*this).MarkOperated();
}

}  // namespace qvl
