/*
 * Loads a strip of states from the script folder on demand and draws single states of it.
 * ReadDefinition() sets the strip's layout and the offset tables, Acquire() loads the picture for
 * its first user, and Release() frees it with the last. Drawing neither loads nor counts, so a
 * caller has to hold a use while it draws. The tables shift and size states for DrawState() and
 * GetStateSize(), while DrawResized() goes by the strip alone.
 */
#include "uiframework/resources/bitmap.h"

#include <limits>

#include "uiframework/folders.h"
#include "uiframework/resources/resource_manager.h"

namespace qvl {

bool CZelBitmap::ReadDefinition(CZelAttributes& attributes) {
  return CZelResource::ReadDefinition(attributes) &&
         ReadAttributes(
             attributes, *this,
             {attr::IntInRange("stateCount", strip_.stateCount, 1, std::numeric_limits<int32_t>::max(),
                               "Bitmap state count must be greater than 0.", "Bitmap state count is invalid."),
              attr::Bit("direction", strip_.horizontal, "Bitmap direction must be 0 (vertical) or 1 (horizontal).",
                        "Bitmap direction is invalid."),
              attr::Bit("mask", strip_.masked, "Bitmap mask must be 0 (do not use) or 1 (use).",
                        "Bitmap maskColor is invalid."),
              attr::Resource("xOffsetNumberTableRef", xOffsets_, "Unable to find number table."),
              attr::Resource("yOffsetNumberTableRef", yOffsets_, "Unable to find number table.")});
}

bool CZelBitmap::Acquire() {
  // "knob" is read from knob.bmp, while "knob.png" already has a dot and stays as it is.
  const char* extension = GetName().find('.') == std::string::npos ? ".bmp" : "";
  // A failed load leaves the count at zero, so it needs no Release() and the next call tries
  // again.
  if (useCount_ == 0 && !strip_.picture.LoadFromFile(CZelFolders::Instance().script + '/' + GetName() + extension))
    return false;
  ++useCount_;
  return true;
}

void CZelBitmap::Release() {
  if (useCount_ > 0 && --useCount_ == 0) strip_.picture.Destroy();
}

GT::CSize CZelBitmap::GetStateSize(int state) const {
  GT::CSize size = strip_.GetStateSize();
  // A table holds pairs: state 3 has its offset at index 6 and its length at 7. Past its end a
  // table repeats its last number.
  if (state >= 0 && xOffsets_) size.cx = xOffsets_->GetNumber(2 * state + 1);
  if (state >= 0 && yOffsets_) size.cy = yOffsets_->GetNumber(2 * state + 1);
  return size;
}

void CZelBitmap::DrawState(UL::CDrawInfo& info, GT::CPoint position, int state) const {
  const GT::CPoint offset{xOffsets_ ? xOffsets_->GetNumber(2 * state) : 0,
                          yOffsets_ ? yOffsets_->GetNumber(2 * state) : 0};
  // The offset is subtracted: with an offset of 5, a state asked for at x = 100 is drawn from x =
  // 95.
  strip_.DrawState(info, position - offset, state);
}

void CZelBitmap::DrawResized(UL::CDrawInfo& info, const GT::CRect& rect, int state) const {
  if (rect.IsEmpty() || state < 0 || state >= GetStateCount()) return;
  const GT::CRect image = GT::CRect::At(strip_.GetStateOrigin(state), strip_.GetStateSize());
  const GT::CPoint middle = rect.TopLeft() + GT::CPoint{rect.Width() / 2, rect.Height() / 2};
  for (bool bottom : {false, true}) {
    for (bool right : {false, true}) {
      const GT::CRect quarter{right ? middle.x : rect.left, bottom ? middle.y : rect.top, right ? rect.right : middle.x,
                              bottom ? rect.bottom : middle.y};
      // Lays this corner of the image on the same corner of the rectangle.
      const GT::CPoint shift{right ? rect.right - image.right : rect.left - image.left,
                             bottom ? rect.bottom - image.bottom : rect.top - image.top};
      // For an image 20 wide in a rectangle from 0 to 10, the left half shows columns 0 to 5. The
      // right half has a shift of -10 and shows columns 15 to 20.
      const GT::CRect part = quarter.Intersection(image.Offset(shift));
      if (!part.IsEmpty()) strip_.picture.Draw(info, part.TopLeft(), part.GetSize(), part.TopLeft() - shift);
    }
  }
}

}  // namespace qvl
