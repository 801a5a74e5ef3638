#pragma once

#include "uiframework/controls/buttons.h"

namespace qvl {

// A button whose "function" names a setting, which its label shows. "midiIn" and "midiOut" choose the port of the
// endpoint that "arguments" numbers, with an optional caption after a comma; "invertWheel" turns the wheel round. It
// needs an "action" other than 0, and sets its value, if it has one, to 1 after a change.
class CZelSetupButtonControl : public CZelUnlatchButton {
 public:
  static constexpr std::string_view kTypeName = "setupButton";
  std::string_view GetTypeName() const override { return kTypeName; }

  void UpdateFromValues() override;

 protected:
  void OnRelease(const UL::CMouseEvent& event) override;

 private:
  // Calls `use` with the endpoint that the button stands for, if there is one, while the stored ports are open.
  void WithEndpoint(const auto& use);
  bool ShowPortMenu(auto& endpoint);
};

}  // namespace qvl
