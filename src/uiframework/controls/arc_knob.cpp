/*
 * Draws a knob's value as an arc or as one lit segment of a ring, over an optional bitmap and
 * under optional lines of text. ReadDefinition gathers sizes, colours and labels; Create then
 * settles the rectangle and the centre, on which hit testing, the painted extent and all drawing
 * rely.
 */
#include "uiframework/controls/arc_knob.h"

#include "general/token_list.h"
#include "winui/graph_drawer.h"

namespace qvl {
namespace {

// Definitions count angles from straight down, and the drawer from three o'clock.
constexpr int kQuarterTurn = 90;
// In the drawer's degrees, which grow clockwise: straight down is 90 and the top is 270.
constexpr int kTop = 270;
constexpr int kSegmentPitch = 60;
// Four degrees less than the pitch, which leaves a gap between neighbours.
constexpr int kSegmentSweep = 56;
// Bounds lengths in both directions, so that sums such as the width plus twice the radius stay far
// from overflow.
constexpr int kLargest = 4096;

}  // namespace

bool CZelArcKnobControl::ReadDefinition(CZelAttributes& attributes) {
  std::string label;
  const auto length = [](std::string_view tag, int32_t& number) {
    return attr::IntInRange(tag, number, -kLargest, kLargest, {});
  };
  if (!CZelKnobControl::ReadDefinition(attributes) ||
      !ReadAttributes(
          attributes, *this,
          {attr::Int("mode", mode_), length("width", width_), length("baseWidth", baseWidth_), color_.Rule("color"),
           attr::Color("baseColor", baseColor_, "color is invalid."), length("radius", radius_),
           attr::Point("center", centre_, "offset is invalid."), writer_.Rule("textWriterRef"),
           length("labelInterval", labelInterval_), attr::XmlText("label", label)})) {
    return false;
  }
  if (width_ < 1) return ReportError("Width must be greater than 1.");
  // A base arc without a usable width of its own is as wide as the value arc.
  if (baseWidth_ < 1) baseWidth_ = width_;
  // Label and text writer come together or not at all; the message names the one that is absent.
  if (writer_.IsGiven() == label.empty())
    return ReportError(label.empty() ? "label must be specified." : "textWriterRef must be specified.");
  if (!label.empty()) labels_ = GT::CTokenList(label, "\n\t", true).Tokens();
  return true;
}

bool CZelArcKnobControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the plain knob would insist on a bitmap and take its size.
  if (!CZelSingleDragControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!CheckValue()) return false;
  if (bitmap_.Get() && !bitmap_->Acquire()) return ReportError("Unable to create bitmap.");

  // The radius runs to the middle of the stroke, so radius 20 and width 5 need 45 pixels.
  const int diameter = width_ + 2 * radius_;
  const GT::CSize picture = bitmap_.Get() ? bitmap_->GetStateSize() : GT::CSize{};
  const GT::CRect defined = rect_;
  rect_ = GT::CRect::At(rect_.TopLeft(), {std::max(diameter, picture.cx), std::max(diameter, picture.cy)});
  // Taken relative to the corner. A defined centre counts only with a bitmap and an x other than
  // -1; otherwise the middle of the rectangle is used.
  if (!bitmap_.Get() || centre_.x == -1) centre_ = (bitmap_.Get() ? rect_ : defined).Center() - rect_.TopLeft();

  // A colour that cannot be bound is reported, but does not stop the creation as a writer does.
  if (!color_.Bind(*this)) ReportError("Unable to create color reference.");
  return writer_.Bind(*this) || ReportError("Unable to find text writer reference.");
}

GT::CRect CZelArcKnobControl::Extent() const {
  // With radius 20 and widths 5 and 9 this reaches 20 + 4 + 2 = 26 pixels from the centre.
  const int reach = radius_ + std::max(width_, baseWidth_) / 2 + 2;
  return rect_.Union(GT::CRect::At(Centre(), {}).Inset(-reach, -reach));
}

void CZelArcKnobControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(Extent())) return;
  if (bitmap_.Get()) bitmap_->DrawState(info, rect_.TopLeft(), 0);
  DrawArcs(info);
  if (!labels_.empty()) DrawLabels(info);
}

void CZelArcKnobControl::DrawArcs(UL::CDrawInfo& info) {
  const auto arc = [&](int from, int to, bool isValue) {
    UL::CGraphDrawer::DrawArc(info, Centre(), radius_, isValue ? width_ : baseWidth_, static_cast<float>(from % 360),
                              static_cast<float>(to % 360), isValue ? color_.Get() : baseColor_, true, false);
  };
  if (mode_ == kFromStart || mode_ == kFromTop) {
    const int start = angles_[0] + kQuarterTurn;
    // The product is made in 64 bits, and a value with a single index divides by 1 instead of 0.
    const int value =
        start + static_cast<int>(int64_t{GetIndex()} * (angles_[1] - angles_[0]) / std::max(GetCount() - 1, 1));
    const int origin = mode_ == kFromStart ? start : kTop;
    arc(start, angles_[1] + kQuarterTurn, false);
    // Drawn after the base arc to lie on top of it. With angles 45 to 315, index 0 stands at 135,
    // before the top, so the ends are sorted and the arc runs from 135 to 270.
    arc(std::min(origin, value), std::max(origin, value), true);
  } else if (mode_ == kThreeSegments || mode_ == kFourSegments) {
    const int count = mode_ == kThreeSegments ? 3 : 4;
    for (int segment = 0; segment < count; ++segment) {
      const int from = (mode_ == kThreeSegments ? 272 : 152) + segment * kSegmentPitch;
      arc(from, from + kSegmentSweep, false);
      // An index past the last segment lights none.
      if (segment == GetIndex()) arc(from, from + kSegmentSweep, true);
    }
  }
}

void CZelArcKnobControl::DrawLabels(UL::CDrawInfo& info) const {
  const int step = writer_->GetTextHeight(labels_.front()) * labelInterval_ / 100;
  // Centres the block of lines: three lines with a step of 12 start 18 pixels above the middle.
  int y = rect_.Center().y - static_cast<int>(labels_.size()) * step / 2;
  for (const std::string& label : labels_) {
    writer_->DrawText(info, {rect_.left, y, rect_.right, y + step + 1}, label);
    y += step;
  }
}

}  // namespace qvl
