#include "uiframework/controls/buttons.h"

#include "general/numbers.h"
#include "uiframework/functors.h"
#include "uiframework/views/panel.h"

namespace qvl {
namespace {

constexpr int kLatchedState = 2;
constexpr int kLatchDisabledState = 4;
constexpr int kUnlatchDisabledState = 2;

}  // namespace

bool CZelLatchButton::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelButtonControl::ReadDefinition(attributes)) return false;
  if (GetValueRefCount() == 0) return ReportError("There is no value reference for latch button.");
  return ReadAttributes(attributes, *this,
                        {attr::Expression("onValue", onValue_), attr::Expression("offValue", offValue_)});
}

bool CZelLatchButton::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelButtonControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!CheckStateCount(kLatchDisabledState, "Latch button bitmap must have valid state count.")) return false;
  if (!Bind(onValue_)) return ReportError("Unable to interpret on value for latch button.");
  if (!Bind(offValue_)) return ReportError("Unable to interpret off value for latch button.");
  return GetValueRefBuffer().GetDefinition().IsNumber() ||
         ReportError("Referred value type must be integer for latch button.");
}

void CZelLatchButton::UpdateFromValues() {
  enabled_ = ConditionHolds();
  SetState(enabled_ ? IsOn() + (IsLatched() ? kLatchedState : 0) : kLatchDisabledState);
}

void CZelLatchButton::OnRelease(const UL::CMouseEvent&) {
  if (!IsPointerInside()) return;
  CZelValue& value = GetValueRefBuffer();
  WriteIndex(value, ClampIndex(Evaluate(IsLatched() ? offValue_ : onValue_), value.GetDefinition().GetIndexCount()),
             true);
}

bool CZelUnlatchButton::ReadDefinition(CZelAttributes& attributes) {
  return CZelButtonControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this,
                        {attr::Text("function", function_), attr::Text("arguments", arguments_),
                         attr::Take("action", [this](const std::string& text) { GT::ScanInt(text, action_); })});
}

bool CZelUnlatchButton::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  return CZelButtonControl::Create(instance, parent) &&
         CheckStateCount(kUnlatchDisabledState, "Unlatch button bitmap must have valid state count.");
}

void CZelUnlatchButton::UpdateFromValues() {
  enabled_ = ConditionHolds();
  SetState(enabled_ ? IsOn() : kUnlatchDisabledState);
}

void CZelUnlatchButton::OnPress(const UL::CMouseEvent&) {
  if (action_ != 0) return;
  CZelFunctorRegistry::Instance().Call(function_, arguments_, CZelFunctorRegistry::kAtOnce, GetInstance());
  if (IsOpen()) EndPress();
}

void CZelUnlatchButton::OnRelease(const UL::CMouseEvent&) {
  if (IsPointerInside() && action_ != 0) CZelFunctorRegistry::Instance().Call(function_, arguments_, 0, GetInstance());
}

bool CZelIncrementButtonControl::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelButtonControl::ReadDefinition(attributes)) return false;
  hasValue_ = GetValueRefCount() > 0;
  return ReadAttributes(attributes, *this, {attr::Int("deltaValue", deltaValue_), attr::Flag("rotate", rotate_)});
}

void CZelIncrementButtonControl::OnPress(const UL::CMouseEvent&) {
  if (rotate_) return;
  repeat_.Start();
  Step();
}

void CZelIncrementButtonControl::OnRelease(const UL::CMouseEvent&) {
  repeat_.Stop();
  if (rotate_ && IsPointerInside()) Step();
}

bool CZelIncrementButtonControl::OnTimer() {
  if (HasCapture() && IsPointerInside() && repeat_.TakeRepeat()) Step();
  return false;
}

void CZelIncrementButtonControl::Step() {
  if (!hasValue_) return;
  CZelValue& value = GetValueRefBuffer();
  const int32_t count = std::max(value.GetDefinition().GetIndexCount(), 1);
  const int64_t target = int64_t{value.GetIndex()} + deltaValue_;
  const int32_t index = ClampIndex(rotate_ ? (target % count + count) % count : target, count);
  if (index != value.GetIndex()) WriteIndex(value, index, true);
}

bool CZelPanelButtonControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelButtonControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this, {attr::Int("scroll", scroll_)});
}

void CZelPanelButtonControl::OnRelease(const UL::CMouseEvent&) { GetParent()->ScrollTo(scroll_); }

}  // namespace qvl
