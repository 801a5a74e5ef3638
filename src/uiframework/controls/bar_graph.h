#pragma once

#include "uiframework/controls/control.h"
#include "uiframework/controls/proxy_reference.h"

namespace qvl {

// A level bar that takes no input. Its first value is the full scale and its second the level.
class CZelBarGraphControl : public CZelControl {
 public:
  static constexpr std::string_view kTypeName = "barGraph";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override { bitmap_->DrawResized(info, lit_, 0); }
  void UpdateFromValues() override;
  void SetRect(const GT::CRect& rect) override;

  const GT::CRect& GetLitRect() const { return lit_; }

 protected:
  // For controls that have a level of their own.
  void ComputeBar(int32_t fullScale, int32_t level);

  bool horizontal_ = false;
  CZelBitmapReference bitmap_;

 private:
  GT::CRect lit_;
};

}  // namespace qvl
