/*
 * Panels hold child panels and controls, open and close by a condition, and scroll what is taller
 * than they are. Create() binds the condition and measures the scroll range before the children
 * are created, since that turns their relative rectangles into absolute ones. Events go to the
 * children from front to back, and the panel handles what is left if it is modal. Scrolling and
 * moving shift the children's rectangles, which drawing and hit tests then use as they are.
 */
#include "uiframework/views/panel.h"

#include <boost/range/adaptor/reversed.hpp>
#include <limits>
#include <utility>

#include "uiframework/resources/resource_manager.h"
#include "winui/graph_drawer.h"

namespace qvl {
namespace {

constexpr int kBarWidth = 12;
// One more than the bar's width, so that the line that Draw() insets by half that width at both
// ends still has a length.
constexpr int kShortestThumb = 13;
constexpr int kRoomBelowChildren = 20;
constexpr int kPixelsANotch = 10;

}  // namespace

CZelPanel::CZelPanel() = default;

CZelPanel::~CZelPanel() = default;

// Keeps panels before controls in children_: with two panels present, the new one goes to index 2.
// Controls are therefore drawn over panels and get events first, and CreateChildren() tells the
// two apart by index.
CZelNodePanel& CZelPanel::AddPanel(std::unique_ptr<CZelNodePanel> panel) {
  children_.insert(children_.begin() + panels_.size(), panel.get());
  return *panels_.emplace_back(std::move(panel));
}

CZelControl& CZelPanel::AddControl(std::unique_ptr<CZelControl> control) {
  children_.push_back(control.get());
  return *controls_.emplace_back(std::move(control));
}

bool CZelPanel::ReadDefinition(CZelAttributes& attributes) {
  std::string closePath;
  if (!CZelView::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {attr::OptionalResource("bitmapRef", bitmap_, "Unable to find bitmap."),
                       attr::Text("closeValueRef", closePath), attr::Int("closeValue", closeValue_),
                       attr::Color("backColor", backColor_), attr::Expression("openCondition", openCondition_),
                       attr::Flag("modal", modal_), attr::Color("scrollColor", scrollColor_),
                       attr::IntList("wheelScrollWidth", wheelZones_)})) {
    return false;
  }
  if (!closePath.empty()) closeReference_ = AddValueRef(closePath);
  return true;
}

bool CZelPanel::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelView::Create(instance, parent)) return false;
  // Binding adds the values that the condition reads behind those already there. With two present,
  // the condition's first is number 2, and closing writes to it unless closeValueRef named
  // another. A constant condition adds none.
  const int firstOfCondition = GetValueRefCount();
  const std::optional<int32_t> condition = Bind(openCondition_);
  if (!condition) return ReportError("Unable to interpret open condition.", openCondition_.GetText());
  conditionHolds_ = *condition != 0;
  if (!closeReference_ && GetValueRefCount() > firstOfCondition) closeReference_ = firstOfCondition;
  return !Scrolls() || SetUpScrolling();
}

bool CZelPanel::CreateChildren() {
  for (size_t index = 0; index < children_.size(); ++index) {
    if (children_[index]->Create(GetInstance(), this)) continue;
    return ReportError(index < panels_.size() ? "Unable to create child panel." : "Unable to create child control.",
                       children_[index]->GetName());
  }
  return true;
}

// A constant index is checked against the count here, where a negative one turns into a huge
// unsigned number and fails. An index that depends on values only has to bind.
bool CZelPanel::BindChoice(CZelExpression& expression, size_t count, const char* message) {
  const std::optional<int32_t> index = Bind(expression);
  const bool usable = index && (!expression.IsConstant() || static_cast<size_t>(*index) < count);
  return usable || ReportError(message, expression.GetText());
}

// The children have not been created yet, so their rectangles are still relative to this panel.
bool CZelPanel::SetUpScrolling() {
  // Halved so that subtracting the height cannot overflow. A panel without children ends with a
  // negative range and is refused.
  int bottom = std::numeric_limits<int>::min() / 2;
  for (const CZelView* child : children_) bottom = std::max(bottom, child->GetRect().bottom);
  // A lowest edge at 500 in a panel 300 high gives a range of 220.
  scrollRange_ = bottom - rect_.Height() + kRoomBelowChildren;
  if (scrollRange_ <= 0 || rect_.IsEmpty()) return ReportError("Panel scroll range is invalld.");
  // Widths of the zones at the left and right edge where the wheel scrolls this panel. OnWheel()
  // reads both, so missing ones are filled in: none at the left, the bar at the right.
  if (wheelZones_.empty()) wheelZones_.push_back(0);
  if (wheelZones_.size() == 1) wheelZones_.push_back(kBarWidth);
  return true;
}

GT::CRect CZelPanel::ScrollBar() const { return {rect_.right - kBarWidth, rect_.top, rect_.right, rect_.bottom}; }

// For a height of 300 and a range of 220 the thumb is 173 long. At position 110 it starts 63 below
// the top, and at 220 it ends at the bottom. The range must not be zero, which SetUpScrolling()
// sees to.
GT::CRect CZelPanel::Thumb() const {
  const int64_t height = rect_.Height();
  const int length = std::max(static_cast<int>(height * height / (height + scrollRange_)), kShortestThumb);
  const int top = rect_.top + static_cast<int>((height - length) * scrollPosition_ / scrollRange_);
  return {rect_.right - kBarWidth, top, rect_.right, top + length};
}

void CZelPanel::Draw(UL::CDrawInfo& info) {
  if (!IsOpen() || !info.IsVisible(rect_)) return;
  if (bitmap_) {
    bitmap_->DrawState(info, rect_.TopLeft(), 0);
  } else {
    UL::CGraphDrawer::FillRectangle(info, rect_, backColor_);
  }
  for (CZelView* child : children_) {
    if (IsInView(*child)) child->Draw(info);
  }
  if (!Scrolls()) return;
  // Half the bar's width off each side leaves a vertical line in the middle, which is drawn as
  // thick as the bar.
  const GT::CRect thumb = Thumb().Inset(kBarWidth / 2, kBarWidth / 2);
  const GT::CPoint line[] = {thumb.TopLeft(), {thumb.left, thumb.bottom}};
  UL::CGraphDrawer::FillRectangle(info, ScrollBar(), {0, 0, 0});
  info.SetClip(ScrollBar());
  UL::CGraphDrawer::DrawLines(info, line, kBarWidth, scrollColor_, true, true);
  info.ResetClip();
}

// Asks the child drawn last first and stops at the first that accepts. The open state is tested
// again for each child because a handler may close this panel. Children out of view still take
// part while they have the capture or the focus.
template <typename Offer>
bool CZelPanel::RouteToChildren(Offer offer) {
  for (CZelView* child : boost::adaptors::reverse(children_)) {
    if (!IsOpen()) break;
    if ((IsInView(*child) || child->HasCapture() || child->HasFocus()) && offer(*child)) return true;
  }
  return false;
}

bool CZelPanel::OnMouse(const UL::CMouseEvent& event) {
  if (!IsOpen()) return false;
  // The first event outside still goes to the children, so that they see the pointer leave.
  const bool inside = HasCapture() || rect_.Contains(event.point) || event.point == UL::kLeavePoint;
  if (!std::exchange(hover_, inside) && !inside) return false;
  // Before the children, so that the bar wins over a child beneath it.
  if (Scrolls() && OnScrollBarMouse(event)) return true;
  if (RouteToChildren([&](CZelView& child) { return child.OnMouse(event); })) return true;
  if (!modal_) return false;
  const bool onAPanel =
      std::ranges::any_of(panels_, [&](const auto& panel) { return panel->GetRect().Contains(event.point); });
  // A modal panel without a bitmap closes on a press beside its child panels. The children had the
  // event first and may have closed it already, hence the last test.
  if (event.kind == UL::CMouseEvent::kPress && !bitmap_ && !onAPanel && IsOpen()) RequestClose();
  return true;
}

bool CZelPanel::OnScrollBarMouse(const UL::CMouseEvent& event) {
  const GT::CRect thumb = Thumb();
  const int y = event.point.y;
  if (event.IsPress()) {
    // While the thumb is held, a further press belongs to the bar wherever it falls.
    if (!thumbGrab_ && !ScrollBar().Contains(event.point)) return false;
    if (y >= thumb.top && y < thumb.bottom) {
      SetCapture(true);
      thumbGrab_ = y - (thumb.top + kBarWidth / 2);
    } else {
      // Beside the thumb the panel scrolls by its own height, and ScrollTo() keeps the result
      // within the range.
      ScrollTo(scrollPosition_ + (y < thumb.top ? -rect_.Height() : rect_.Height()));
    }
    return true;
  }
  if (!thumbGrab_) return false;
  if (event.kind == UL::CMouseEvent::kRelease) {
    SetCapture(false);
    thumbGrab_.reset();
  } else if (const int travel = rect_.Height() - thumb.Height(); travel > 0 && event.point != UL::kLeavePoint) {
    ScrollTo(static_cast<int>(
        std::clamp<int64_t>(int64_t{y - rect_.top - *thumbGrab_} * scrollRange_ / travel, 0, scrollRange_)));
  }
  return true;
}

bool CZelPanel::OnWheel(const UL::CWheelInfo& wheel) {
  if (!IsOpen() || (!HasCapture() && !rect_.Contains(wheel.point))) return false;
  const int x = wheel.point.x;
  // With the default zones and a right edge at 200, the wheel scrolls this panel from x = 188 on
  // and goes to the children elsewhere. While something has the capture, the zones do not count.
  if (Scrolls() && !HasCapture() && (x - rect_.left < wheelZones_[0] || rect_.right - x <= wheelZones_[1])) {
    ScrollTo(scrollPosition_ - static_cast<int>(wheel.steps * kPixelsANotch));
    return true;
  }
  return RouteToChildren([&](CZelView& child) { return child.OnWheel(wheel); }) || modal_;
}

bool CZelPanel::OnTimer() {
  return RouteToChildren([](CZelView& child) { return child.OnTimer(); });
}

// A panel is open only under an open parent, and an override goes before the condition. While it
// stays closed its children hear of no changes, so they are refreshed whenever its state changes.
bool CZelPanel::OnValuesChanged(CZelChanges changes) {
  bool concerned = CZelView::OnValuesChanged(changes);
  if (SetOpen((!GetParent() || GetParent()->IsOpen()) && override_.value_or(conditionHolds_))) {
    for (CZelView* child : children_) child->Refresh();
    concerned = true;
  }
  if (!IsOpen()) return concerned;
  // No short cut here: every child has to see the changes, even after one has reported that they
  // concern it.
  for (CZelView* child : children_) concerned |= child->OnValuesChanged(changes);
  return concerned;
}

// A bitmap that does not load is reported, but the panel opens all the same. bitmapAcquired_
// records whether Close() has a use to give back.
bool CZelPanel::Open() {
  bitmapAcquired_ = bitmap_ && bitmap_->Acquire();
  if (bitmap_ && !bitmapAcquired_) ReportError("Unable to create bitmap.", bitmap_->GetName());
  Invalidate();
  return CZelView::Open();
}

void CZelPanel::Close() {
  thumbGrab_.reset();
  CZelView::Close();
  // Cleared as it is read, so closing twice releases the bitmap once.
  if (std::exchange(bitmapAcquired_, false)) bitmap_->Release();
  Invalidate();
}

// With a value to write, the panel does not close itself: the change has to make its condition
// fail. Without one the condition is overridden, and an empty set of changes makes the panel work
// out its state again.
void CZelPanel::RequestClose() {
  if (!closeReference_) {
    OverrideCondition(false);
    OnValuesChanged(CZelChanges::None());
    return;
  }
  GetContext().SetNumber(GetValueRefBuffer(*closeReference_), closeValue_, true);
  GetContext().FinishChanges();
}

void CZelPanel::MoveChildren(GT::CPoint distance) {
  if (distance == GT::CPoint{}) return;
  for (CZelView* child : children_) child->SetRect(child->GetRect().Offset(distance));
}

void CZelPanel::ScrollTo(int position) {
  position = std::clamp(position, 0, scrollRange_);
  if (position == scrollPosition_) return;
  // Going from 40 to 100 moves the children by -60, which is up.
  MoveChildren({0, std::exchange(scrollPosition_, position) - position});
  Invalidate();
}

void CZelPanel::SetRect(const GT::CRect& rect) {
  if (rect == rect_) return;
  Invalidate();
  // The children follow the top left corner, so a change of size alone leaves them where they are.
  MoveChildren(rect.TopLeft() - std::exchange(rect_, rect).TopLeft());
}

bool CZelNodePanel::ReadDefinition(CZelAttributes& attributes) {
  // Gathers the positions in the order of their tags, which is what positionIndex counts by. The
  // attributes stay in the list for the readers below.
  for (const auto& [tag, text] : attributes) {
    if (tag == "position") GT::ScanLongPairString(text, positions_.emplace_back());
  }
  // Leaves at least one position to choose, so a constant index of 0 is valid without any tag.
  if (positions_.empty()) positions_.emplace_back();
  return CZelPanel::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this, {attr::Expression("positionIndex", positionIndex_)});
}

bool CZelNodePanel::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelPanel::Create(instance, parent)) return ReportError("Unable to create node panel.");
  if (!positionIndex_.GetText().empty()) {
    if (!BindChoice(positionIndex_, positions_.size(), "Unable to interpret position index.")) return false;
    // Set directly, not through SetRect(): the children are still relative to this panel and would
    // be shifted twice. They are created last because they need its final place.
    rect_ = ChosenRect();
  }
  return CreateChildren();
}

// In a parent at (100, 50) that is scrolled by 30, the position (10, 200) gives (110, 220). The
// size stays the same.
GT::CRect CZelNodePanel::ChosenRect() const {
  const CZelPanel& parent = *GetParent();
  return rect_.MovedTo(parent.GetRect().TopLeft() + Choose(positionIndex_, positions_) -
                       GT::CPoint{0, parent.GetScrollPosition()});
}

void CZelNodePanel::UpdateFromValues() {
  CZelPanel::UpdateFromValues();
  // By now the children have absolute rectangles, so SetRect() has to take them along.
  if (!positionIndex_.GetText().empty()) SetRect(ChosenRect());
}

}  // namespace qvl
