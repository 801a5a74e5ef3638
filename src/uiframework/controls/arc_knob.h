#pragma once

#include "uiframework/controls/knob.h"

namespace qvl {

// A knob that draws its value as an arc, optionally over a bitmap and under some lines of text.
class CZelArcKnobControl : public CZelKnobControl {
 public:
  static constexpr std::string_view kTypeName = "arcKnob";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool HitTest(GT::CPoint point) const override { return IsWithin(point, Centre(), width_ / 2 + radius_); }
  void Invalidate(const GT::CRect& rect = {}) override {
    CZelKnobControl::Invalidate(rect.IsEmpty() ? Extent() : rect);
  }

 private:
  enum Mode { kFromStart, kFromTop, kThreeSegments, kFourSegments };

  GT::CPoint Centre() const { return rect_.TopLeft() + centre_; }
  // The arcs need not lie inside the control's rectangle.
  GT::CRect Extent() const;
  void DrawArcs(UL::CDrawInfo& info);
  void DrawLabels(UL::CDrawInfo& info) const;

  int32_t mode_ = kFromStart;
  int32_t radius_ = 0;
  int32_t width_ = 5;
  int32_t baseWidth_ = 0;
  GT::CPoint centre_{-1, -1};  // In the control.
  CZelColorReference color_{{255, 255, 255}};
  GT::CColor baseColor_{112, 112, 112};
  CZelTextWriterReference writer_;
  std::vector<std::string> labels_;
  int32_t labelInterval_ = 100;  // Percent of a line's height.
};

}  // namespace qvl
