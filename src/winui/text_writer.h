#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "general/color.h"
#include "winui/draw_info.h"

namespace qvl::UL {

// Left or top, centre, right or bottom.
enum class Alignment { kStart, kCenter, kEnd };

struct CTextStyle {
  std::string faceName;
  int height = 10;
  GT::CColor fontColor;  // Its alpha is ignored.
  GT::CColor backColor{0, 0, 0, 0};
  bool vertical = false;  // Read from the bottom up.
  Alignment alignH = Alignment::kStart;
  Alignment alignV = Alignment::kCenter;
  bool truncate = true;  // Text that is too long is shortened and ends in "...".
};

// Draws one line of UTF-8 text into a rectangle, in one style. Call with the UI lock held.
class CTextWriter {
 public:
  // False when the system gives no font; such a writer draws backgrounds only.
  bool CreateFont(const CTextStyle& style);

  const CTextStyle& GetStyle() const { return style_; }
  GT::CColor GetFontColor() const { return {style_.fontColor.r, style_.fontColor.g, style_.fontColor.b}; }
  // The weight grows with the height, from normal at 9 to semibold at 11.
  platform::FontStyle GetFontStyle() const;

  // The background fills `rect`; the text goes into `rect` moved by `offset`, and never leaves that.
  void DrawText(CDrawInfo& info, const GT::CRect& rect, std::string_view text, GT::CPoint offset = {}) const;
  GT::CSize GetTextExtent(std::string_view text) const { return font_ ? font_->Measure(text) : GT::CSize{}; }
  int GetTextHeight(std::string_view text) const { return GetTextExtent(text).cy; }
  // What DrawText() shows of the text in that much room.
  std::string FitText(std::string_view text, int length) const;

 private:
  CTextStyle style_;
  std::unique_ptr<platform::Font> font_;
};

}  // namespace qvl::UL
