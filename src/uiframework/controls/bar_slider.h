#pragma once

#include "uiframework/controls/axis.h"
#include "uiframework/controls/drag_control.h"
#include "uiframework/controls/text_operator.h"

namespace qvl {

// Shows its value as a bar that grows from a base value, with an optional text on top. It takes input only while its
// "enableCondition" holds.
class CZelBarSliderControl : public CZelSingleDragControl {
 public:
  static constexpr std::string_view kTypeName = "barSlider";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override { return enabled_ && CZelSingleDragControl::OnWheel(wheel); }
  bool OnKey(const UL::CKeyEvent& event) override;
  void UpdateFromValues() override;
  void SetRect(const GT::CRect& rect) override;
  void Close() override;

 protected:
  void BeginDrag(const UL::CMouseEvent& event) override;
  void DragTo(const UL::CMouseEvent& event) override;
  void EndDrag(const UL::CMouseEvent& event) override;

 private:
  bool ReadOwnAttributes(CZelAttributes& attributes);
  // The line at the base value, which is left out at either end of the range.
  bool HasBaseLine() { return baseIndex_ > 0 && baseIndex_ < GetCount() - 1; }
  GT::CRect Track() const;
  GT::CRect BaseLine();
  GT::CRect Bar();
  int IndexToPosition(int32_t index);
  int32_t PointToIndex(const UL::CMouseEvent& event);

  CZelAxis axis_;
  int32_t baseValue_ = 0;
  int32_t baseIndex_ = 0;
  int32_t barWidth_ = 0;
  CZelBitmapReference bitmap_;
  CZelColorReference barColor_, disabledBarColor_, lineColor_, backColor_, hotBarColor_, hotBackColor_;
  CZelExpression enableCondition_{"1"};
  CZelSingleTextOperator text_{*this};

  bool enabled_ = true;
  bool hover_ = false;
  GT::CPoint lastPoint_;
};

}  // namespace qvl
