#pragma once

#include "uiframework/controls/drag_control.h"
#include "uiframework/controls/proxy_reference.h"

namespace qvl {

// Shows its value as one state of a bitmap, and is turned by dragging up and down. Moving sideways, or holding Shift,
// makes the drag finer.
class CZelKnobControl : public CZelSingleDragControl {
 public:
  static constexpr std::string_view kTypeName = "knob";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool HitTest(GT::CPoint point) const override { return IsWithin(point, rect_.Center(), rect_.Width() / 2); }
  void SetRect(const GT::CRect& rect) override { CZelSingleDragControl::SetRect(rect_.MovedTo(rect.TopLeft())); }

  int32_t IndexToState(int32_t index);

 protected:
  static bool IsWithin(GT::CPoint point, GT::CPoint centre, int radius);

  void BeginDrag(const UL::CMouseEvent& event) override;
  void DragTo(const UL::CMouseEvent& event) override;
  void EndDrag(const UL::CMouseEvent& event) override;

  // Degrees clockwise from straight down. With more than two, the knob snaps to them.
  std::vector<int32_t> angles_;
  CZelBitmapReference bitmap_;

 private:
  std::string ReadAngles(const std::string& text);
  std::string ReadStateRange(const std::string& text);
  int32_t PointToIndex(GT::CPoint point);

  int32_t firstState_ = 0;
  int32_t lastState_ = -1;  // The bitmap's last, until it is known.

  GT::CRect span_;  // Its bottom edge stands for the first index, and its top edge for the last.
  GT::CPoint lastPoint_;
  bool moved_ = false;
  bool fine_ = false;
};

}  // namespace qvl
