/*
 * Divides the work between a text operator and optional wheel and key operators that step the
 * value. ReadDefinition creates them and must succeed before the other methods use text_; Create
 * then binds the bitmap and checks the button's place. A click runs OnPop inside HoldButtonDuring,
 * which afterwards gives the focus to the keys if they are in use.
 */
#include "uiframework/controls/pop_control.h"

#include "general/numbers.h"

namespace qvl {
namespace {

enum Use { kUnused, kUsed, kReversed };

// A text that is no number leaves the use as it is.
attr::Rule UseRule(std::string_view tag, int32_t& use, const char* message) {
  const auto read = [&use](const std::string& text) {
    return !GT::ScanInt(text, use) || (use >= kUnused && use <= kReversed);
  };
  return attr::Check(tag, read, message);
}

}  // namespace

bool CZelSinglePopControl::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelControl::ReadDefinition(attributes)) return false;
  text_ = CreateTextOperator();
  if (!text_->ReadDefinition(attributes) || !text_->IsUsed()) return ReportError("Unable to convert text operator.");
  int32_t useWheel = kUsed;
  int32_t useKey = kUsed;
  if (!ReadAttributes(attributes, *this,
                      {attr::Point("buttonPosition", buttonOffset_), bitmap_.Rule("bitmapRef"),
                       attr::Bit("editable", editable_, "editable must be [0,1].", "editable must be [0,1]."),
                       UseRule("useWheel", useWheel, "useWheel value must be [0,2]."),
                       UseRule("useKey", useKey, "useKey must be [0,2].")})) {
    return false;
  }
  // An operator left null switches its input off, so the handlers test for it.
  if (useWheel != kUnused) (wheel_ = CreateWheelOperator())->reverse = useWheel == kReversed;
  if (useKey != kUnused) (keys_ = CreateKeyOperator())->reverse = useKey == kReversed;
  // One negative coordinate is enough to count as no position: (-1, 5) becomes (0, 0).
  hasButtonPosition_ = buttonOffset_.x >= 0 && buttonOffset_.y >= 0;
  if (!hasButtonPosition_) buttonOffset_ = {};
  return true;
}

bool CZelSinglePopControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!bitmap_.Bind(*this)) return ReportError("Unable to create bitmap or find bitmap reference for text operator.");
  // Only the top left corner has to lie inside; the bitmap may reach over the edge.
  if (bitmap_.Get() && !rect_.Contains(GetButtonRect().TopLeft())) return ReportError("Button position is invalid.");
  return text_->Create() || ReportError("Unable to create text operator.");
}

GT::CRect CZelSinglePopControl::GetButtonRect() const {
  return GT::CRect::At(rect_.TopLeft() + buttonOffset_, bitmap_.Get() ? bitmap_->GetStateSize() : GT::CSize{});
}

void CZelSinglePopControl::Draw(UL::CDrawInfo& info) {
  if (bitmap_.Get())
    bitmap_->DrawState(info, GetButtonRect().TopLeft(), ClampIndex(pressed_, bitmap_->GetStateCount()));
  text_->Draw(info);
}

bool CZelSinglePopControl::OnMouse(const UL::CMouseEvent& event) {
  if (!editable_ || !event.IsPress() || !Concerns(event) || pressed_) return false;
  if (!HasFocus()) SetFocus(true);
  // Tested after taking the focus, so a click on the text beside the button still readies the
  // control for the keys.
  if (bitmap_.Get() && !GetButtonRect().Contains(event.point)) return false;
  HoldButtonDuring([this] { OnPop(); });
  return true;
}

// A second call while the first still waits does nothing.
void CZelSinglePopControl::HoldButtonDuring(const std::function<void()>& pop) {
  if (pressed_) return;
  pressed_ = true;
  Invalidate(GetButtonRect());
  pop();
  pressed_ = false;
  // The control may have been closed while the pop waited, and then neither redrawing nor focus
  // applies.
  if (!IsOpen()) return;
  Invalidate(GetButtonRect());
  // The arrow keys go on from where the pop left off.
  SetFocus(keys_ != nullptr);
}

bool CZelSinglePopControl::OnWheel(const UL::CWheelInfo& wheel) {
  // With the mouse captured, the wheel works outside the control as well.
  return editable_ && wheel_ && (HasCapture() || rect_.Contains(wheel.point)) && wheel_->OnWheel(wheel);
}

bool CZelSinglePopControl::OnTimer() {
  if (wheel_) wheel_->OnTimer();
  if (keys_) keys_->OnTimer();
  return false;
}

void CZelSinglePopControl::SetFocus(bool focus) {
  CZelControl::SetFocus(focus);
  // The base class may not have made the change, and the operators hear only of one that took
  // effect.
  if (focus != HasFocus()) return;
  if (!focus && HasCapture()) SetCapture(false);
  if (keys_) keys_->OnFocus(focus);
  if (wheel_) wheel_->OnFocus(focus);
}

void CZelSinglePopControl::SetRect(const GT::CRect& rect) {
  text_->MoveTextRect(rect);
  CZelControl::SetRect(rect);
}

void CZelSinglePopControl::SetIndex(int32_t index, bool) {
  if (index != GetValueRefBuffer().GetIndex()) WriteIndex(GetValueRefBuffer(), index, true);
}

}  // namespace qvl
