/*
 * Runs the top panel of a view tree: it picks the panel's size, converts between panel coordinates
 * and window pixels, and lets the user change the zoom with the mouse. The percentage lives in the
 * value behind zoomReference_, which the conversions read again at each call. zoomAtStart_ is both
 * the flag for zoom mode and the percentage a drag starts from; while it is set, mouse, wheel and
 * keys stop here instead of reaching the child views.
 */
#include "uiframework/views/root_panel.h"

#include "uiframework/resources/resource_manager.h"
#include "uiframework/views/view_manager.h"

namespace qvl {
namespace {

constexpr int kActualSize = 100;
constexpr int kLargestZoom = 1000;
constexpr int kDragPixelsAStep = 5;

}  // namespace

// Collects the "size" attributes, from which sizeIndex_ may choose, before the base class takes
// what it knows out of the list. At least one is needed, with both sides positive.
bool CZelRootPanel::ReadDefinition(CZelAttributes& attributes) {
  for (const auto& [tag, text] : attributes) {
    if (tag != "size") continue;
    GT::CSize& size = sizes_.emplace_back();
    if (!GT::ScanLongPairString(text, size) || size.cx <= 0 || size.cy <= 0)
      return ReportError("size is invalid.", text);
  }
  if (sizes_.empty()) return ReportError("size must be specified.");
  std::string zoomPath;
  if (!CZelPanel::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {attr::Point("windowPosition", windowPosition), attr::Text("zoomValueRef", zoomPath),
                       attr::Expression("sizeIndex", sizeIndex_),
                       attr::Resource("textWriterRef", zoomWriter_, "Unable to find text writer.")})) {
    return false;
  }
  if (!zoomPath.empty()) zoomReference_ = AddValueRef(zoomPath);
  // The window shows the panel from its corner on, so a position would mean nothing.
  rect_ = rect_.MovedTo({});
  return true;
}

bool CZelRootPanel::Create(CZelModuleInstance& instance, CZelPanel*) {
  if (!CZelPanel::Create(instance, nullptr)) return ReportError("Unable to create root panel.");
  if (GetName() == kMainPanelName) OverrideCondition(false);
  if (!CreateChildren()) return false;
  if (!sizeIndex_.GetText().empty() && !BindChoice(sizeIndex_, sizes_.size(), "Unable to interpret size index."))
    return false;
  // Set directly, since SetRect() would also update the window's size.
  rect_ = ChosenRect();
  return true;
}

GT::CRect CZelRootPanel::ChosenRect() const {
  return sizeIndex_.GetText().empty() ? rect_ : GT::CRect::At(rect_.TopLeft(), Choose(sizeIndex_, sizes_));
}

void CZelRootPanel::UpdateFromValues() {
  CZelPanel::UpdateFromValues();
  SetRect(ChosenRect());
}

void CZelRootPanel::SetRect(const GT::CRect& rect) {
  if (rect == rect_) return;
  CZelPanel::SetRect(rect);
  UpdateWindowSize();
}

void CZelRootPanel::PrepareOpen() {
  OverrideCondition(true);
  Refresh();
}

void CZelRootPanel::ForceClose() {
  OverrideCondition(false);
  OnValuesChanged(CZelChanges::None());
}

void CZelRootPanel::Close() {
  // A panel closed in zoom mode opens again in normal mode.
  zoomAtStart_.reset();
  if (zoomReference_) CZelModuleContext::StoreValue(ZoomValue());
  CZelPanel::Close();
}

void CZelRootPanel::SetActive(bool active) {
  CZelRootPanel*& current = GetViewContext().activeRootPanel;
  // Deactivation clears the entry only if it is still this panel's: when B is activated before A
  // is deactivated, B stays current.
  if (active || current == this) current = active ? this : nullptr;
  if (!active) KillFocus();
}

void CZelRootPanel::KillFocus() {
  if (CZelView* view = GetViewContext().focusedView) view->SetFocus(false);
}

int CZelRootPanel::GetMaxZoomPercent() const { return kLargestZoom; }

int CZelRootPanel::GetZoomPercent() const {
  if (!zoomReference_) return kActualSize;
  CZelValue& value = ZoomValue();
  // The lower bound of 1 keeps UnzoomPoint() from dividing by zero. kLargestZoom also caps an
  // override of GetMaxZoomPercent() that allows more.
  const int percent =
      std::max(std::min({value.GetDefinition().ClampNumber(value.GetNumber()), GetMaxZoomPercent(), kLargestZoom}), 1);
  // Through the context, so that whoever keeps the value hears that it was lowered.
  if (percent != value.GetNumber()) GetContext().SetNumber(value, percent, true);
  return percent;
}

// Counts in half pixels and adds one before halving, which rounds a positive half up: 15 at 50%
// gives 15 halves, then 16 / 2 = 8. The product is 64 bits wide so that it can't overflow.
int CZelRootPanel::ZoomLength(int length) const {
  return zoomReference_ ? static_cast<int>((int64_t{length} * GetZoomPercent() * 2 / kActualSize + 1) / 2) : length;
}

// Rounding makes this an inexact inverse: 15 at 50% becomes 8, and 8 comes back as 16.
GT::CPoint CZelRootPanel::UnzoomPoint(GT::CPoint point) const {
  if (!zoomReference_) return point;
  const auto unzoom = [percent = GetZoomPercent()](int64_t length) {
    return static_cast<int>((length * 2 * kActualSize / percent + 1) / 2);
  };
  return {unzoom(point.x), unzoom(point.y)};
}

void CZelRootPanel::EnterZoomMode() {
  if (!zoomReference_) return;
  zoomAtStart_ = GetZoomPercent();
  Invalidate();
}

void CZelRootPanel::SetZoom(int32_t percent) {
  CZelValue& value = ZoomValue();
  GetContext().SetNumber(value, value.GetDefinition().ClampNumber(percent), true);
  UpdateWindowSize();
}

void CZelRootPanel::Draw(UL::CDrawInfo& info) {
  CZelPanel::Draw(info);
  // The artwork is drawn at twice its size, so the user's 100% is a zoom of 50.
  if (IsInZoomMode() && zoomWriter_)
    zoomWriter_->DrawText(info, rect_, GT::FormatString("Zoom = %d%%", 2 * GetZoomPercent()));
}

bool CZelRootPanel::OnMouse(const UL::CMouseEvent& event) {
  if (!IsInZoomMode()) return CZelPanel::OnMouse(event);
  if (event.point == UL::kLeavePoint) return true;
  // Back to window pixels, because the same spot has other panel coordinates once the drag has
  // changed the zoom.
  const GT::CPoint point = ZoomPoint(event.point);
  if (event.IsPress()) {
    SetCapture(true);
    zoomDragStart_ = point;
    zoomAtStart_ = GetZoomPercent();
  } else if (HasCapture() && event.kind == UL::CMouseEvent::kMove) {
    const GT::CPoint distance = point - zoomDragStart_;
    // Counts from the start of the drag, not from the last move, so rounding doesn't add up.
    // Moving 30 right and 10 down adds 40 / 5 = 8 to the percentage.
    SetZoom(*zoomAtStart_ + (distance.x + distance.y) / kDragPixelsAStep);
  } else if (HasCapture()) {
    SetCapture(false);
    if (point == zoomDragStart_) zoomAtStart_.reset();
    Invalidate();
  }
  return true;
}

bool CZelRootPanel::OnWheel(const UL::CWheelInfo& wheel) {
  UL::CWheelInfo turned = wheel;
  if (InvertWheelFlag()) turned.steps = -turned.steps;
  if (!IsInZoomMode()) return CZelPanel::OnWheel(turned);
  SetZoom(static_cast<int32_t>(GetZoomPercent() + turned.steps));
  return true;
}

bool CZelRootPanel::OnKey(const UL::CKeyEvent& event) {
  CZelView* view = GetViewContext().focusedView;
  // Without the check against this, a focused root panel would call itself without end.
  return IsInZoomMode() || (view && view != this && view->OnKey(event));
}

}  // namespace qvl
