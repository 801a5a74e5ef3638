#pragma once

#include "uiframework/controls/control.h"
#include "uiframework/controls/grid.h"
#include "uiframework/controls/repeat_timer.h"
#include "uiframework/resources/bitmap.h"

namespace qvl {

// A table of pictures, one for each index of its value. A release or Return also resets its second value, if it has
// one, by which a popup panel can close itself.
class CZelIconListControl : public CZelControl {
 public:
  static constexpr std::string_view kTypeName = "iconList";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnKey(const UL::CKeyEvent& event) override;
  bool OnTimer() override;
  void UpdateFromValues() override { current_ = ClampIndex(GetValueRefBuffer().GetIndex(), ItemCount()); }
  bool Open() override;
  // An "alwaysActive" list keeps the focus for as long as it is open.
  void SetFocus(bool focus) override;

 private:
  CZelGrid Grid() const { return {rect_, tableSize_}; }
  int ItemCount() const { return bitmap_->GetStateCount() / (highlight_ ? 2 : 1); }
  // With `keep`, a cell beside the table or beyond the value's range means the value's present index.
  int32_t CellToIndex(GT::CPoint cell, bool keep) const;
  void MoveByKey();
  void WriteIfChanged(int reference, int32_t index);

  CZelBitmap* bitmap_ = nullptr;
  GT::CSize tableSize_;
  GT::CColor currentColor_;
  bool alwaysActive_ = false;
  bool highlight_ = false;  // Each item has a second picture, for when it is the current one.

  int32_t current_ = 0;
  int heldKey_ = 0;
  CZelRepeatTimer repeat_;
};

}  // namespace qvl
