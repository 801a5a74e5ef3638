#pragma once

#include <array>
#include <set>

#include "uiframework/controls/control.h"
#include "uiframework/controls/repeat_timer.h"
#include "uiframework/resources/text_writer.h"

namespace qvl {

// Rows in columns under a header. Which rows exist, which is current and which are visible are values, so that a scroll
// bar can share them; the selection is the list's own. The writers' backgrounds show the rows' states.
class CZelListControl : public CZelControl {
 public:
  static constexpr std::string_view kTypeName = "listControl";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override;
  bool OnKey(const UL::CKeyEvent& event) override;
  bool OnTimer() override;
  bool OnValuesChanged(CZelChanges changes) override;
  void SetFocus(bool focus) override;

  int GetFirstRow() const { return Row(kFirstRow); }
  // One past the last.
  int GetLastRow() const { return Row(kLastRow); }
  int GetCurrentRow() const { return Row(kCurrentRow); }
  int GetFirstVisibleRow() const { return Row(kFirstVisibleRow); }
  int GetVisibleRowCount() const { return rect_.Height() / rowHeight_ - 1; }

 protected:
  // For a list that has something to show.
  virtual std::string GetCellText(int /*row*/, int /*column*/) const { return {}; }

 private:
  enum Reference { kFirstRow, kLastRow, kCurrentRow, kFirstVisibleRow, kLastVisibleRow, kActivate, kReferenceCount };
  enum Writer { kHeader, kPlain, kEven, kCurrent, kSelected, kInactiveCurrent, kInactiveSelected, kWriterCount };

  CZelValue& Value(Reference reference) const { return GetValueRefBuffer(firstReference_ + reference); }
  int Row(Reference reference) const;
  int ClampRow(int row) const;
  int GetVisibleEnd() const { return GetFirstVisibleRow() + GetVisibleRowCount(); }
  int GetVisibleEndClamped() const { return std::min(GetLastRow(), GetVisibleEnd()); }
  // The first visible row that brings a row into view.
  int ScrolledTo(int row) const;
  // One change sequence.
  void SetRows(std::optional<int> firstVisible, std::optional<int> current);

  GT::CRect GetCellRect(int row, int column) const;
  int RowAtPoint(GT::CPoint point) const { return (point.y - rect_.top) / rowHeight_ + GetFirstVisibleRow() - 1; }
  int ColumnAtPoint(GT::CPoint point) const;
  const CZelTextWriter& WriterOf(int row) const;
  void DrawSortGlyph(UL::CDrawInfo& info, const GT::CRect& cell) const;

  // Both ends included, in either order.
  void SelectRowsBetween(int a, int b, bool select, bool exclusive);
  void ExtendSelectionTo(int row);

  std::optional<int> KeyTarget(const UL::CKeyEvent& event) const;
  void MoveByKey(const UL::CKeyEvent& event);
  bool OnPress(const UL::CMouseEvent& event);
  void OnDrag(const UL::CMouseEvent& event);

  int firstReference_ = 0;
  bool hasActivate_ = false;
  std::array<const CZelTextWriter*, kWriterCount> writers_{};
  std::vector<std::string> headerTexts_;
  std::vector<int32_t> columnWidths_;
  int32_t rowHeight_ = 8;
  int32_t sortGlyph_ = 0;

  std::set<int> selection_;
  int anchor_ = -1;
  int sortColumn_ = 0;
  bool sortedDown_ = false;
  std::optional<UL::CMouseEvent> autoScroll_;  // A drag beyond the visible rows, replayed at each tick.
  UL::CKeyEvent heldKey_;
  CZelRepeatTimer repeat_;
};

}  // namespace qvl
