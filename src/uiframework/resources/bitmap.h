#pragma once

#include "uiframework/resources/tables.h"
#include "winui/picture.h"

namespace qvl {

// An image file of the script folder that holds a strip of states. It is in memory while somebody has acquired it.
class CZelBitmap final : public CZelResource {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;

  // False when the file cannot be read.
  bool Acquire();
  void Release();

  int GetStateCount() const { return strip_.stateCount; }
  // The offset tables may give a state a size of its own; a negative state asks for the strip's.
  GT::CSize GetStateSize(int state = -1) const;
  const UL::CPicture& GetPicture() const { return strip_.picture; }

  void DrawState(UL::CDrawInfo& info, GT::CPoint position, int state) const;
  // Draws a state smaller than it is by leaving out its middle, so that its edges and corners stay as they are.
  void DrawResized(UL::CDrawInfo& info, const GT::CRect& rect, int state) const;

 private:
  UL::CStatePicture strip_;
  int useCount_ = 0;
  // For each state an offset and a length.
  const CZelIntegerTable* xOffsets_ = nullptr;
  const CZelIntegerTable* yOffsets_ = nullptr;
};

}  // namespace qvl
