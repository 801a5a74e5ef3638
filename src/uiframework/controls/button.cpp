#include "uiframework/controls/button.h"

#include <utility>

namespace qvl {

bool CZelButtonControl::ReadDefinition(CZelAttributes& attributes) {
  const auto addWriter = [this](const std::string& name) {
    if (!name.empty()) writers_.emplace_back().Read(name);
  };
  return CZelControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this,
                        {bitmap_.Rule("bitmapRef"), attr::Take("textWriterRef", addWriter),
                         attr::XmlText("label", label_), attr::Flag("flatLabel", flatLabel_),
                         attr::Expression("enableCondition", enableCondition_), attr::Int("feedback", feedback_)});
}

bool CZelButtonControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!Bind(enableCondition_)) return ReportError("Unable to interpret enableCondition.", enableCondition_.GetText());
  if (!bitmap_.Bind(*this) || !bitmap_.Get()) return ReportError("Unable to create bitmap or find bitmap reference.");
  for (CZelTextWriterReference& writer : writers_) {
    if (!writer.Bind(*this)) return ReportError("Unable to find text writer reference.");
  }
  rect_ = GT::CRect::At(rect_.TopLeft(), bitmap_->GetStateSize());
  return true;
}

bool CZelButtonControl::CheckStateCount(int count, const char* message) const {
  const int needed = enableCondition_.GetText() == "1" ? count : count + 1;
  return bitmap_->GetStateCount() >= needed || ReportError(message, std::to_string(needed));
}

bool CZelButtonControl::IsOn() const {
  if (!inside_ || !IsEnabled()) return false;
  if (feedback_ == kUnderPointer) return HasCapture() || !GetViewContext().captureView;
  return feedback_ == kWhilePressed && HasCapture();
}

void CZelButtonControl::SetState(int state) {
  state = ClampIndex(state, bitmap_->GetStateCount());
  if (std::exchange(state_, state) != state) Invalidate();
}

void CZelButtonControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  bitmap_->DrawState(info, rect_.TopLeft(), state_);
  if (writers_.empty()) return;
  // One writer serves all states, or there is one for each pair, or one for each state.
  const int writerCount = static_cast<int>(writers_.size());
  const int stateCount = bitmap_->GetStateCount();
  const int writer = writerCount < stateCount / 2 ? 0 : writerCount < stateCount ? state_ / 2 : state_;
  const int push = IsOn() && !flatLabel_ ? 1 : 0;
  writers_[ClampIndex(writer, writerCount)]->DrawText(info, rect_.Offset({push, push}), GetLabel());
}

bool CZelButtonControl::OnMouse(const UL::CMouseEvent& event) {
  const bool wasOn = IsOn();
  const bool wasPressed = HasCapture();
  inside_ = rect_.Contains(event.point);
  const bool pressed = event.IsPress() && inside_ && !wasPressed && IsEnabled();
  const bool released = event.kind == UL::CMouseEvent::kRelease && wasPressed;
  if (pressed || released) {
    SetCapture(pressed);
    SetFocus(pressed);
  }
  if (IsEnabled() && (IsOn() != wasOn || pressed || released)) {
    UpdateState();
    Invalidate();
  }
  if (pressed) OnPress(event);
  if (released && IsEnabled()) OnRelease(event);
  return pressed || (wasPressed && !event.IsPress());
}

void CZelButtonControl::EndPress() {
  inside_ = false;
  if (HasCapture()) SetCapture(false);
  SetFocus(false);
  UpdateState();
  Invalidate();
}

void CZelButtonControl::Close() {
  const bool wasOn = IsOn();
  inside_ = false;
  CZelControl::Close();
  if (wasOn) UpdateState();
}

}  // namespace qvl
