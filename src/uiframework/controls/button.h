#pragma once

#include "uiframework/controls/control.h"
#include "uiframework/controls/proxy_reference.h"

namespace qvl {

// The base of all buttons: a bitmap whose states come in pairs, released and pressed, and a label. It takes its size
// from the bitmap and answers to the mouse only.
class CZelButtonControl : public CZelControl {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  void Close() override;
  void SetRect(const GT::CRect& rect) override { rect_ = rect_.MovedTo(rect.TopLeft()); }

  virtual const std::string& GetLabel() const { return label_; }
  // Whether it takes mouse events.
  virtual bool IsEnabled() const { return true; }

 protected:
  // The pressed look is up to date when these are called. A release comes wherever the pointer is.
  virtual void OnPress(const UL::CMouseEvent&) {}
  virtual void OnRelease(const UL::CMouseEvent&) {}

  // Whether the button looks pressed, which "feedback" decides.
  bool IsOn() const;
  bool IsPointerInside() const { return inside_; }
  // Keeps the pair of states and makes the choice within it follow IsOn().
  void UpdateState() { SetState(state_ / 2 * 2 + IsOn()); }
  // Clamped to the bitmap's states.
  void SetState(int state);
  // Ends a press without waiting for the release, which is then ignored.
  void EndPress();

  bool ConditionHolds() const { return Evaluate(enableCondition_) != 0; }
  // Reports a bitmap with fewer states, counting one more, the disabled look, where there is a condition.
  bool CheckStateCount(int count, const char* message) const;

  std::string label_;
  CZelBitmapReference bitmap_;
  std::vector<CZelTextWriterReference> writers_;

 private:
  enum Feedback { kWhilePressed = 0, kUnderPointer = 1 };

  int state_ = 0;
  bool flatLabel_ = false;
  int32_t feedback_ = kWhilePressed;
  CZelExpression enableCondition_{"1"};
  bool inside_ = false;
};

}  // namespace qvl
