// The scroll bar and its buttons, which move a current range inside a scroll range. Both work on indexes.
#pragma once

#include <array>

#include "uiframework/controls/axis.h"
#include "uiframework/controls/buttons.h"
#include "uiframework/controls/drag_control.h"

namespace qvl {

// The five values of a control that scrolls, which are its only ones.
class CZelScrollRange {
 public:
  using Paths = std::array<std::string, 5>;

  static Paths ReadPaths(CZelAttributes& attributes, const CZelControl& control);
  explicit CZelScrollRange(const CZelControl& control);

  // How far the current range can move.
  int64_t Travel() const { return span == 0 ? 0 : std::max<int64_t>(length - span, 0); }
  int64_t Clamp(int64_t lower) const { return std::clamp(lower, start, start + Travel()); }
  void MoveTo(int64_t lower, bool final) const;
  // Tells whoever listens that a gesture has ended.
  void MarkOperated() const;

  int64_t position, span;  // Of the current range.
  int64_t start, length;   // Of the scroll range.

 private:
  const CZelControl& control_;
};

// Only the knob: the track is the panel's. A press beside the knob pages towards the pointer.
class CZelScrollControl : public CZelDragControl {
 public:
  static constexpr std::string_view kTypeName = "scroll";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override;
  bool OnTimer() override;
  void UpdateFromValues() override;

 protected:
  void BeginDrag(const UL::CMouseEvent& event) override;
  void DragTo(const UL::CMouseEvent& event) override;
  void EndDrag(const UL::CMouseEvent& event) override;

 private:
  int64_t PointToIndex(GT::CPoint point) const;
  void PageStep();

  CZelAxis axis_;
  GT::CColor knobColor_;
  CZelBitmap* bitmap_ = nullptr;
  GT::CRect knob_;

  GT::CPoint lastPoint_;
  int grab_ = 0;
  int paging_ = 0;  // Towards the end, or the start, or not.
  CZelRepeatTimer repeat_;
};

// Moves the current range by its delta as an increment button steps its value, and tells of the end at the release.
class CZelScrollButtonControl : public CZelIncrementButtonControl {
 public:
  static constexpr std::string_view kTypeName = "scrollButton";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;

 protected:
  void OnRelease(const UL::CMouseEvent& event) override;
  void Step() override;
};

}  // namespace qvl
