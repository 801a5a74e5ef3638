// The framework's buttons.
#pragma once

#include "uiframework/controls/button.h"
#include "uiframework/controls/repeat_timer.h"

namespace qvl {

// Toggles its value between two indexes. Its states are off, off and pressed, on, on and pressed, and disabled.
class CZelLatchButton : public CZelButtonControl {
 public:
  static constexpr std::string_view kTypeName = "latchButton";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void UpdateFromValues() override;
  bool IsEnabled() const override { return enabled_; }

 protected:
  void OnRelease(const UL::CMouseEvent& event) override;

 private:
  bool IsLatched() const { return GetValueRefBuffer().GetIndex() == Evaluate(onValue_); }

  CZelExpression onValue_{"1"};
  CZelExpression offValue_{"0"};
  bool enabled_ = true;
};

// Calls a script function: at the press or, with an "action" other than 0, soon after the release. Its states are up,
// pressed and disabled.
class CZelUnlatchButton : public CZelButtonControl {
 public:
  static constexpr std::string_view kTypeName = "unlatchButton";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void UpdateFromValues() override;
  bool IsEnabled() const override { return enabled_; }

 protected:
  void OnPress(const UL::CMouseEvent& event) override;
  void OnRelease(const UL::CMouseEvent& event) override;

  std::string function_;
  std::string arguments_;
  int32_t action_ = 0;

 private:
  bool enabled_ = true;
};

// Steps its value at the press and repeats while held; with "rotate", once at the release and round the ends.
class CZelIncrementButtonControl : public CZelButtonControl {
 public:
  static constexpr std::string_view kTypeName = "incrementButton";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool OnTimer() override;

 protected:
  void OnPress(const UL::CMouseEvent& event) override;
  void OnRelease(const UL::CMouseEvent& event) override;
  virtual void Step();

  int32_t deltaValue_ = 1;

 private:
  bool hasValue_ = false;
  bool rotate_ = false;
  CZelRepeatTimer repeat_;
};

// Scrolls its panel to a fixed position.
class CZelPanelButtonControl : public CZelButtonControl {
 public:
  static constexpr std::string_view kTypeName = "panelButton";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;

 protected:
  void OnRelease(const UL::CMouseEvent& event) override;

 private:
  int32_t scroll_ = -1;
};

}  // namespace qvl
