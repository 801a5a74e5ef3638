/*
 * Implements a slider drawn as a bar that grows from one end of its track or, with a base line,
 * from that line to either side. Positions and indexes are converted in both directions around the
 * line's pixels, so drawing and dragging have to treat them alike. The enable condition is
 * evaluated when values change, and decides the colours, the text writer and whether new input is
 * accepted.
 */
#include "uiframework/controls/bar_slider.h"

#include <utility>

#include "winui/graph_drawer.h"

namespace qvl {
namespace {

constexpr int kLineWidth = 2;

}  // namespace

bool CZelBarSliderControl::ReadDefinition(CZelAttributes& attributes) {
  // The tip bar takes these, and the text needs them too.
  CZelAttributes shared;
  // Copied before the base class reads, since reading takes known attributes out of the list; they
  // are put back for the text afterwards.
  std::ranges::copy_if(attributes, std::back_inserter(shared), [](const CZelAttribute& attribute) {
    return attribute.tag == "stringTableRef" || attribute.tag == "offsetValue" || attribute.tag == "unit";
  });
  if (!CZelSingleDragControl::ReadDefinition(attributes)) return false;
  attributes.insert(attributes.end(), shared.begin(), shared.end());
  return (text_.ReadDefinition(attributes) || ReportError("Unable to convert text operator.")) &&
         ReadOwnAttributes(attributes);
}

bool CZelBarSliderControl::ReadOwnAttributes(CZelAttributes& attributes) {
  // The first barColor is for the enabled bar and the second for the disabled one; a third is an
  // error.
  const auto readBarColor = [this](const std::string& text) {
    if (disabledBarColor_.IsGiven()) return false;
    (barColor_.IsGiven() ? disabledBarColor_ : barColor_).Read(text);
    return true;
  };
  if (!ReadAttributes(
          attributes, *this,
          {bitmap_.Rule("bitmapRef"), attr::Bit("direction", axis_.horizontal), attr::Int("baseValue", baseValue_),
           lineColor_.Rule("baseColor"), lineColor_.Rule("baseLineColor"), backColor_.Rule("backColor"),
           attr::Check("barColor", readBarColor, "Too many barColor."), hotBarColor_.Rule("fbBarColor"),
           hotBackColor_.Rule("fbBackColor"), attr::IntInRange("barWidth", barWidth_, 0, INT16_MAX, {}),
           attr::Expression("enableCondition", enableCondition_)})) {
    return false;
  }
  // Colours left out follow the bar's colour. This has to wait until all attributes are read, and
  // comes before Create binds each colour.
  for (CZelColorReference* color : {&disabledBarColor_, &lineColor_, &hotBarColor_}) {
    if (!color->IsGiven()) *color = barColor_;
  }
  if (!hotBackColor_.IsGiven()) hotBackColor_ = backColor_;
  return true;
}

bool CZelBarSliderControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelSingleDragControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!CheckValue("Value")) return false;
  if (!Bind(enableCondition_)) return ReportError("Unable to interpret enable condition.", enableCondition_.GetText());
  // A base value outside the value's range ends up at the nearest end of the track.
  baseIndex_ = ClampIndex(GetValueRefBuffer().GetDefinition().NumberToIndex(baseValue_), GetCount());
  // Without its picture the bar has its colour.
  if (!bitmap_.Bind(*this) && bitmap_.Get()) bitmap_.Read("");
  if (text_.IsUsed() && !text_.Create()) return ReportError("Unable to create text operator.");
  for (CZelColorReference* color :
       {&barColor_, &disabledBarColor_, &lineColor_, &backColor_, &hotBarColor_, &hotBackColor_}) {
    if (!color->Bind(*this)) return ReportError("Unable to find bar color reference.");
  }
  return true;
}

GT::CRect CZelBarSliderControl::Track() const {
  // A bar width of 6 in a vertical slider 20 pixels wide covers pixels 7 to 13 across; a width of
  // 0 fills the whole rectangle.
  const int start = axis_.Across(rect_.Center()) - barWidth_ / 2;
  return barWidth_ == 0 ? rect_ : CZelAxis{!axis_.horizontal}.Between(rect_, start, start + barWidth_);
}

GT::CRect CZelBarSliderControl::BaseLine() {
  // A vertical line extends upwards from its position, a horizontal one to the right.
  const int start = IndexToPosition(baseIndex_) - (axis_.horizontal ? 0 : kLineWidth);
  return HasBaseLine() ? axis_.Between(Track(), start, start + kLineWidth) : GT::CRect{};
}

// The line's own pixels lie between the base index and the next.
int CZelBarSliderControl::IndexToPosition(int32_t index) {
  // The track is shortened by the line, and indexes beyond the base skip over it. On a horizontal
  // track from 0 to 102 with 101 indexes and base 50, index 50 lies at 50, the line covers 50 to
  // 52, index 51 lies at 53 and index 100 at 102.
  const int line = HasBaseLine() ? kLineWidth : 0;
  int from = axis_.Start(rect_);
  int to = axis_.End(rect_) - line;
  if (!axis_.horizontal) std::swap(from, to);
  // A vertical track is laid out from its bottom edge, with the line's pixels left over at the top.
  const int position = TrackPosition(from, to, index, GetCount()) + (axis_.horizontal ? 0 : line);
  return index > baseIndex_ ? position + line * axis_.Growth() : position;
}

GT::CRect CZelBarSliderControl::Bar() {
  const int32_t index = GetValueRefBuffer().GetIndexClamped();
  const int tip = IndexToPosition(index);
  const GT::CRect track = Track();
  const bool beyondBase = !HasBaseLine() || index > baseIndex_;
  // The tip is the right or lower end of the bar when a horizontal value is beyond the base or a
  // vertical one is not. At the base index itself the bar is empty, because tip and line edge
  // coincide.
  if (beyondBase == axis_.horizontal)
    return axis_.Between(track, HasBaseLine() ? axis_.End(BaseLine()) : axis_.Start(track), tip);
  return axis_.Between(track, tip, HasBaseLine() ? axis_.Start(BaseLine()) : axis_.End(track));
}

int32_t CZelBarSliderControl::PointToIndex(const UL::CMouseEvent& event) {
  // A fine drag ignores the distance and moves one index per event, in the direction from the last
  // point, which therefore must still be the previous one.
  if (IsFine(event)) {
    const int direction = std::clamp(axis_.Along(event.point - lastPoint_) * axis_.Growth(), -1, 1);
    return ClampIndex(int64_t{GetValueRefBuffer().GetIndexClamped()} + direction, GetCount());
  }
  // With a slider 20 pixels across and the pointer 50 from its middle, the track gains 30 pixels
  // at each end, so the same movement changes the index less.
  const int stretch = axis_.Stretch(rect_, event.point);
  int from = axis_.Start(rect_) - stretch;
  int to = axis_.End(rect_) + stretch;
  int along = axis_.Along(event.point);
  if (HasBaseLine()) {
    const GT::CRect line = BaseLine();
    // Anywhere on the line means the base index; past it, the line's pixels are taken out again,
    // as IndexToPosition added them.
    if (along >= axis_.Start(line) && along <= axis_.End(line)) return baseIndex_;
    if (along > axis_.End(line)) along -= kLineWidth;
    to -= kLineWidth;
  }
  // For a vertical slider both differences below become negative when pointing above the bottom,
  // so their quotient still grows upwards.
  if (!axis_.horizontal) std::swap(from, to);
  return ClampIndex(RoundedQuotient(int64_t{along - from} * (GetCount() - 1), to - from), GetCount());
}

void CZelBarSliderControl::UpdateFromValues() {
  enabled_ = Evaluate(enableCondition_) != 0;
  if (!text_.IsUsed()) return;
  text_.UpdateText();
  // Writer 0 is for the enabled text and writer 1 for the disabled one.
  text_.SetTextWriterIndex(enabled_ ? 0 : 1);
}

void CZelBarSliderControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  // A disabled slider keeps track of the pointer but does not show it.
  const bool hot = enabled_ && (HasCapture() || hover_);
  if (backColor_.IsGiven()) UL::CGraphDrawer::FillRectangle(info, Track(), (hot ? hotBackColor_ : backColor_).Get());
  UL::CGraphDrawer::FillRectangle(info, BaseLine(), lineColor_.Get());
  if (bitmap_.Get()) {
    bitmap_->DrawResized(info, Bar(), 0);
  } else {
    UL::CGraphDrawer::FillRectangle(info, Bar(), (hot ? hotBarColor_ : enabled_ ? barColor_ : disabledBarColor_).Get());
  }
  if (text_.IsUsed()) text_.Draw(info);
}

// A drag or a key that began before the slider was disabled still comes to its end.
bool CZelBarSliderControl::OnMouse(const UL::CMouseEvent& event) {
  // The hover state is updated even while disabled, and a repaint is asked for only when it
  // changes.
  if (const bool over = HitTest(event.point); std::exchange(hover_, over) != over) Invalidate();
  return (enabled_ || event.kind == UL::CMouseEvent::kRelease) && CZelSingleDragControl::OnMouse(event);
}

bool CZelBarSliderControl::OnKey(const UL::CKeyEvent& event) {
  return (enabled_ || event.kind == UL::CKeyEvent::kReleased) && CZelSingleDragControl::OnKey(event);
}

void CZelBarSliderControl::BeginDrag(const UL::CMouseEvent& event) {
  if (ResetToDefault(event)) return;
  // Set before the index is computed, so that a fine press has no direction and keeps the present
  // index.
  lastPoint_ = event.point;
  SetIndex(PointToIndex(event), false);
}

void CZelBarSliderControl::DragTo(const UL::CMouseEvent& event) {
  // A fine drag waits for two pixels along the axis. The last point stays put until then, so slow
  // movements add up instead of being lost.
  if (event.point == lastPoint_ || (IsFine(event) && std::abs(axis_.Along(event.point - lastPoint_)) < 2)) return;
  SetIndex(PointToIndex(event), false);
  lastPoint_ = event.point;
}

// Sets the index that the drag has reached once more, this time with true where the steps of the
// drag pass false.
void CZelBarSliderControl::EndDrag(const UL::CMouseEvent&) { SetIndex(GetValueRefBuffer().GetIndexClamped(), true); }

void CZelBarSliderControl::SetRect(const GT::CRect& rect) {
  text_.MoveTextRect(rect);
  CZelSingleDragControl::SetRect(rect);
}

void CZelBarSliderControl::Close() {
  // Otherwise a slider closed under the pointer would still count as hovered when drawn again.
  hover_ = false;
  CZelSingleDragControl::Close();
}

}  // namespace qvl
