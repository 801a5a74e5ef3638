#pragma once

#include "uiframework/controls/buttons.h"

namespace qvl {

// An invisible control. A right click on any control of a parameter offers to learn or forget a MIDI controller for it.
// It must be the last control of the root panel, so that it sees the click first.
class CCcAssignControl final : public CZelControl {
 public:
  static constexpr std::string_view kTypeName = "ccAssign";
  std::string_view GetTypeName() const override { return kTypeName; }

  static bool IsAssignable(const CZelControl& control);

  void Draw(UL::CDrawInfo&) override {}
  bool OnMouse(const UL::CMouseEvent& event) override;
};

// The editor's tool menu. With Shift, Ctrl and the right button it also has the commands for banks as text, after which
// its second value says which of them ran.
class CMenuButtonControl final : public CZelUnlatchButton {
 public:
  static constexpr std::string_view kTypeName = "menuButton";
  std::string_view GetTypeName() const override { return kTypeName; }

 private:
  void OnPress(const UL::CMouseEvent& event) override;
  void OnRelease(const UL::CMouseEvent& event) override;
  void ShowMenu(const UL::CMouseEvent& event);
};

}  // namespace qvl
