#pragma once

#include "uiframework/controls/axis.h"
#include "uiframework/controls/drag_control.h"
#include "uiframework/controls/proxy_reference.h"

namespace qvl {

// Moves a knob picture along a track that the panel draws. A "clickable" slider is also a switch that each click moves
// on.
class CZelSliderControl : public CZelSingleDragControl {
 public:
  static constexpr std::string_view kTypeName = "slider";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  void UpdateFromValues() override;
  void Invalidate(const GT::CRect& rect = {}) override {
    CZelSingleDragControl::Invalidate(rect.IsEmpty() ? Extent() : rect);
  }

  // The knob's top left corner.
  virtual GT::CPoint IndexToPosition(int32_t index);

 protected:
  void BeginDrag(const UL::CMouseEvent& event) override;
  void DragTo(const UL::CMouseEvent& event) override;
  void EndDrag(const UL::CMouseEvent& event) override;
  virtual int32_t PointToIndex(GT::CPoint point);

  CZelAxis axis_;
  CZelBitmapReference bitmap_;
  GT::CRect knob_;

 private:
  // The knob may be broader than the control.
  GT::CRect Extent() const;

  int32_t resolution_ = 1;
  bool clickable_ = false;

  GT::CPoint lastPoint_;
  std::optional<int> grab_;  // Where along the knob the pointer holds it.
  bool moved_ = false;
  bool fine_ = false;
};

}  // namespace qvl
