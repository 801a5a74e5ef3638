// What the controls that browse the banks have in common.
#pragma once

#include "patches/patch_manager.h"
#include "uiframework/controls/control.h"
#include "uiframework/controls/grid.h"
#include "uiframework/controls/repeat_timer.h"
#include "uiframework/resources/text_writer.h"

namespace qvl {

// Writes a value by which controls signal to each other, and shows that and all else that has changed to the views.
// Nothing goes out to MIDI.
void Signal(const CZelControl& control, int reference, int32_t number, bool final = false);

// Loads the main list's patch into the control's instance.
void LoadCurrentPatch(const CZelControl& control, bool startNewVersion);

// Texts in the cells of a grid, through which the arrow keys move.
class CGridListControl : public CZelControl {
 public:
  bool OnKey(const UL::CKeyEvent& event) final;
  bool OnTimer() override;
  void SetFocus(bool focus) override;
  void Invalidate(const GT::CRect& rect = {}) override { CZelControl::Invalidate(rect.IsEmpty() ? Extent() : rect); }

 protected:
  enum Writer { kPlain, kCurrent, kEditing, kWriterCount };

  // With "textWriterRef" and "activeColor".
  bool ReadGridDefinition(CZelAttributes& attributes);
  bool CheckCounts(int referenceCount) const;

  virtual CZelGrid Grid() const = 0;
  // All that the control may draw on.
  virtual GT::CRect Extent() const { return rect_.Union(rect_.Offset(kTextOffset)); }
  // A key that went down, or an arrow that is being held.
  virtual bool HandleKey(const UL::CKeyEvent& event) = 0;

  void DrawCell(UL::CDrawInfo& info, const GT::CRect& cell, const std::string& text, bool current) const;

  static constexpr GT::CPoint kTextOffset{3, 1};

  std::vector<const CZelTextWriter*> writers_;
  GT::CColor activeColor_;

 private:
  UL::CKeyEvent heldKey_;
  CZelRepeatTimer repeat_;
};

}  // namespace qvl
