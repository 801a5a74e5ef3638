#pragma once

#include "general/timer.h"
#include "uiframework/controls/control.h"
#include "uiframework/controls/proxy_reference.h"

namespace qvl {

// Fixed lines of text, a picture, or both. A condition, an area under the pointer and a time-out decide when it shows.
class CZelLabelControl : public CZelControl {
 public:
  static constexpr std::string_view kTypeName = "label";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnTimer() override;
  void UpdateFromValues() override;

  bool IsShown() const { return shown_; }
  const std::vector<std::string>& GetLines() const { return lines_; }

 private:
  void Show(bool shown);

  CZelTextWriterReference writer_;
  CZelBitmap* bitmap_ = nullptr;
  std::vector<std::string> lines_;
  CZelExpression condition_{"1"};
  GT::CRect hoverArea_;  // Relative to the control.
  GT::CTimeout timeout_;
  bool shown_ = true;
};

}  // namespace qvl
