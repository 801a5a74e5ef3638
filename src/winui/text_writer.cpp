/*
 * Turns a style into a system font and draws one line of text with it. DrawText() paints the
 * background, lets FitText() shorten the text, aligns the result and writes it clipped. Measuring
 * and writing need the font from CreateFont(); without it the background is painted and the text
 * is not.
 */
#include "winui/text_writer.h"

#include "general/text.h"
#include "winui/graph_drawer.h"

namespace qvl::UL {
namespace {

constexpr std::string_view kEllipsis = "...";

int Align(Alignment alignment, int from, int to, int length) {
  if (alignment == Alignment::kCenter) return (from + to - length) / 2;
  return alignment == Alignment::kEnd ? to - length : from;
}

// Needs a text that is not empty, since the size less one would wrap around. Stepping back over
// trail bytes removes a whole UTF-8 character, however many bytes it has.
std::string_view WithoutLastCharacter(std::string_view text) {
  size_t length = text.size() - 1;
  while (length > 0 && GT::IsTrailByte(text[length])) --length;
  return text.substr(0, length);
}

}  // namespace

bool CTextWriter::CreateFont(const CTextStyle& style) {
  style_ = style;
  if (style_.faceName == "DEFAULT") style_.faceName = "DEFAULT_GUI_FONT";
  font_ = platform::Font::Create(GetFontStyle());
  return font_ != nullptr;
}

platform::FontStyle CTextWriter::GetFontStyle() const {
  // A height of 10 gives 400 + 1 * 100 = 500; the clamp holds smaller heights at 400 and larger
  // ones at 600.
  return {style_.faceName, style_.height, 400 + (std::clamp(style_.height, 9, 11) - 9) * 100, style_.vertical};
}

std::string CTextWriter::FitText(std::string_view text, int length) const {
  if (!style_.truncate || text.empty() || GetTextExtent(text).cx <= length) return std::string(text);
  // One character stays in front of the dots even if the room is too small or negative; DrawText()
  // then relies on its clip.
  const int room = length - GetTextExtent(kEllipsis).cx;
  while (GetTextExtent(text).cx >= room && !WithoutLastCharacter(text).empty()) text = WithoutLastCharacter(text);
  return std::string(text).append(kEllipsis);
}

void CTextWriter::DrawText(CDrawInfo& info, const GT::CRect& rect, std::string_view text, GT::CPoint offset) const {
  CGraphDrawer::FillRectangle(info, rect, style_.backColor);
  const GT::CRect box = rect.Offset(offset);
  if (!font_ || text.empty() || !info.IsVisible(box)) return;

  const std::string shown = FitText(text, style_.vertical ? box.Height() : box.Width());
  const GT::CSize extent = font_->Measure(shown);
  // Shortened text begins at the edge where reading begins.
  const bool shortened = shown != text;
  GT::CPoint corner;
  if (style_.vertical) {
    // Vertical text runs upwards from its corner, so the corner is its lower end: 40 pixels
    // centred between 0 and 100 begin at 30 + 40 = 70.
    corner = {Align(style_.alignH, box.left, box.right, extent.cy),
              Align(shortened ? Alignment::kEnd : style_.alignV, box.top, box.bottom, extent.cx) + extent.cx};
  } else {
    corner = {Align(shortened ? Alignment::kStart : style_.alignH, box.left, box.right, extent.cx),
              Align(style_.alignV, box.top, box.bottom, extent.cy)};
  }
  info.GetCanvas().Write(shown, *font_, GetFontColor(), corner, box.Intersection(info.GetArea()));
}

}  // namespace qvl::UL
