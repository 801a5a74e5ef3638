#pragma once

#include <optional>

#include "uiframework/controls/control.h"
#include "uiframework/resources/bitmap.h"

namespace qvl {

class CZelNodePanel;

// A view that holds other views, and is open while its parent is and its condition holds. It draws its panels, then its
// controls, and offers them events in the opposite order.
class CZelPanel : public CZelView {
 public:
  CZelPanel();
  ~CZelPanel() override;

  // For building the tree.
  CZelNodePanel& AddPanel(std::unique_ptr<CZelNodePanel> panel);
  CZelControl& AddControl(std::unique_ptr<CZelControl> control);

  const std::vector<std::unique_ptr<CZelNodePanel>>& GetPanels() const { return panels_; }
  const std::vector<std::unique_ptr<CZelControl>>& GetControls() const { return controls_; }
  bool IsModal() const { return modal_; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override;
  bool OnTimer() override;
  bool OnValuesChanged(CZelChanges changes) override;
  void UpdateFromValues() override { conditionHolds_ = Evaluate(openCondition_) != 0; }
  bool Open() override;
  void Close() override;
  void SetRect(const GT::CRect& rect) override;

  // Writes the close value into the "closeValueRef" or, without one, into the first value of the open condition. With
  // neither, the panel closes for good.
  void RequestClose();

  // In pixels, clamped to what there is to scroll.
  void ScrollTo(int position);
  int GetScrollPosition() const { return scrollPosition_; }

 protected:
  bool CreateChildren();
  // Binds an expression that picks one of `count` alternatives.
  bool BindChoice(CZelExpression& expression, size_t count, const char* message);
  template <typename T>
  const T& Choose(const CZelExpression& expression, const std::vector<T>& alternatives) const {
    return alternatives[std::clamp(Evaluate(expression), 0, static_cast<int>(alternatives.size()) - 1)];
  }
  // From now on this, and not the condition, says whether the panel is open.
  void OverrideCondition(bool open) { override_ = open; }

  bool modal_ = false;

 private:
  bool Scrolls() const { return scrollColor_.a != 0; }
  bool IsInView(const CZelView& child) const { return !Scrolls() || rect_.Contains(child.GetRect()); }
  bool SetUpScrolling();
  GT::CRect ScrollBar() const;
  GT::CRect Thumb() const;
  bool OnScrollBarMouse(const UL::CMouseEvent& event);
  void MoveChildren(GT::CPoint distance);
  template <typename Offer>
  bool RouteToChildren(Offer offer);

  std::vector<std::unique_ptr<CZelNodePanel>> panels_;
  std::vector<std::unique_ptr<CZelControl>> controls_;
  std::vector<CZelView*> children_;  // Both, in drawing order.

  CZelBitmap* bitmap_ = nullptr;
  bool bitmapAcquired_ = false;
  GT::CColor backColor_{0, 0, 0, 0};

  CZelExpression openCondition_{"1"};
  bool conditionHolds_ = true;
  std::optional<bool> override_;
  std::optional<int> closeReference_;
  int32_t closeValue_ = 0;
  bool hover_ = false;

  GT::CColor scrollColor_{0, 0, 0, 0};
  int scrollRange_ = 0;
  int scrollPosition_ = 0;
  std::optional<int> thumbGrab_;
  std::vector<int32_t> wheelZones_;  // The widths at the left and at the right edge in which the wheel scrolls.
};

// A panel inside another. An expression may choose among several positions.
class CZelNodePanel final : public CZelPanel {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void UpdateFromValues() override;

 private:
  std::string DescribeForErrors() const override { return "node panel : " + GetPathName(); }
  GT::CRect ChosenRect() const;

  std::vector<GT::CPoint> positions_;  // In the parent.
  CZelExpression positionIndex_;
};

}  // namespace qvl
