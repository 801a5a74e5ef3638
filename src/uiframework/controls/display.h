#pragma once

#include "uiframework/controls/pop_control.h"

namespace qvl {

// Pops up a line edit in which the value is typed. With a "timeout" its text shows only for that long after each
// change.
class CZelDisplayControl : public CZelSinglePopControl {
 public:
  static constexpr std::string_view kTypeName = "display";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  bool OnTimer() override;
  void UpdateFromValues() override;

 protected:
  void OnPop() override;
  // False opens the edit again, with the same text.
  virtual bool ApplyText(const std::string& text);

 private:
  GT::CTimeout hideTimeout_;
  int32_t popup_ = 1;  // 1 puts the edit below the text, anything else over it.
};

}  // namespace qvl
