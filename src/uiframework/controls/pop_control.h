#pragma once

#include <functional>
#include <memory>

#include "uiframework/controls/step_operators.h"
#include "uiframework/controls/text_operator.h"

namespace qvl {

// Shows one value as text beside an optional button. A click on the button, or anywhere without one, pops something up;
// the wheel and the arrow keys step the value. Every change it makes is final.
class CZelSinglePopControl : public CZelControl, public IZelSingleControl {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override;
  bool OnKey(const UL::CKeyEvent& event) override { return editable_ && keys_ && keys_->OnKey(event); }
  bool OnTimer() override;
  void UpdateFromValues() override { text_->UpdateText(); }
  void SetFocus(bool focus) override;
  void SetRect(const GT::CRect& rect) override;

  CZelControl& GetControl() override { return *this; }
  // An unchanged index is not written.
  void SetIndex(int32_t index, bool final) override;

  CZelSingleTextOperator& GetTextOperator() const { return *text_; }
  virtual const std::string& GetText() const { return text_->GetText(); }
  virtual void SetText(const std::string& text) { text_->SetText(text); }
  // Empty without a bitmap.
  GT::CRect GetButtonRect() const;

 protected:
  virtual std::unique_ptr<CZelSingleTextOperator> CreateTextOperator() {
    return std::make_unique<CZelSingleTextOperator>(*this);
  }
  virtual std::unique_ptr<CZelSingleWheelOperator> CreateWheelOperator() {
    return std::make_unique<CZelSingleWheelOperator>(*this);
  }
  virtual std::unique_ptr<CZelSingleKeyOperator> CreateKeyOperator() {
    return std::make_unique<CZelSingleKeyOperator>(*this);
  }

  // The button looks pressed until this returns. It may wait for the user: see CZelView for what that means.
  virtual void OnPop() = 0;

  // Shows the button pressed while `pop` waits for the user.
  void HoldButtonDuring(const std::function<void()>& pop);
  // Where a menu opens, on the screen.
  GT::CPoint GetPointBelowText() const {
    return ToScreen({text_->GetTextRect().left, text_->GetTextRect().bottom + 2});
  }
  bool HasButtonPosition() const { return hasButtonPosition_; }

  CZelBitmapReference bitmap_;
  GT::CPoint buttonOffset_{-1, -1};  // In the control.
  bool editable_ = true;

 private:
  std::unique_ptr<CZelSingleTextOperator> text_;
  std::unique_ptr<CZelSingleWheelOperator> wheel_;
  std::unique_ptr<CZelSingleKeyOperator> keys_;
  bool hasButtonPosition_ = false;
  bool pressed_ = false;
};

}  // namespace qvl
