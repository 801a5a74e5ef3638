/*
 * Reads a text style and draws text in it. ReadDefinition() gathers the style, acquires the glyph
 * bitmap if one is named, and creates the font in either case. DrawText() then picks the bitmap or
 * the font, and the bitmap way ignores alignment and offset.
 */
#include "uiframework/resources/text_writer.h"

#include "general/text.h"
#include "uiframework/resources/resource_manager.h"

namespace qvl {
namespace {

constexpr int kTallestFont = 4096;

// The target becomes the position of its word in the list.
template <typename T>
attr::Rule Word(std::string_view tag, T& target, std::vector<std::string_view> words, std::string_view message = {}) {
  // The list must follow the order of the target's values: " Center " is trimmed and lowered, and
  // gives 1. An unknown word leaves the target alone. The words move into the function because it
  // outlives this call.
  const auto read = [&target, words = std::move(words)](const std::string& text) {
    const auto found = std::ranges::find(words, GT::ToLower(GT::Trim(text)));
    if (found != words.end()) target = static_cast<T>(found - words.begin());
    return found != words.end();
  };
  return attr::Check(tag, read, message);
}

}  // namespace

bool CZelTextWriter::ReadDefinition(CZelAttributes& attributes) {
  UL::CTextStyle style;
  const auto across = [&](std::string_view tag) {
    return Word(tag, style.alignH, {"left", "center", "right"}, "alignH is invalid.");
  };
  const auto down = [&](std::string_view tag) {
    return Word(tag, style.alignV, {"top", "center", "bottom"}, "alignV is invalid.");
  };
  if (!CZelResource::ReadDefinition(attributes) ||
      !ReadAttributes(
          attributes, *this,
          {attr::Take("fontFaceName", [&](const std::string& text) { style.faceName = GT::Trim(text); }),
           attr::IntInRange("fontHeight", style.height, -kTallestFont, kTallestFont, {}),
           attr::Color("fontColor", style.fontColor), attr::Color("backColor", style.backColor),
           attr::Color("backgroundColor", style.backColor, "backColor is invalid."),
           Word("verticalFont", style.vertical, {"false", "true"}), across("alignH"), across("textAlignmentHorizontal"),
           across("textAlignment"), down("alignV"), down("textAlignmentVertical"),
           attr::Flag("truncate", style.truncate), attr::Resource("bitmapRef", glyphs_, "Unable to find bitmap."),
           attr::Point("offset", offset_)})) {
    return false;
  }
  if (glyphs_ && !glyphs_->Acquire()) return ReportError("Unable to create bitmap.");
  // Needed with a glyph bitmap too, since text heights are measured with the font and DrawGlyphs()
  // reads the style from the writer.
  return writer_.CreateFont(style) || ReportError("Unable to create font.");
}

void CZelTextWriter::DrawText(UL::CDrawInfo& info, const GT::CRect& rect, std::string_view text) const {
  glyphs_ ? DrawGlyphs(info, rect, text) : writer_.DrawText(info, rect, text, offset_);
}

void CZelTextWriter::DrawGlyphs(UL::CDrawInfo& info, const GT::CRect& rect, std::string_view text) const {
  GT::CPoint pen = rect.TopLeft();
  // As signed numbers, bytes from 128 up are negative and fall to the blank, state 0. 'A' is 65
  // and gives state 33. A strip with fewer states shows its last one instead.
  for (int8_t character : text) {
    const int state = std::min(std::clamp<int>(character, ' ', '~') - ' ', glyphs_->GetStateCount() - 1);
    glyphs_->DrawState(info, pen, state);
    pen.x += glyphs_->GetStateSize(state).cx;
    // Checked after drawing, so the last glyph may reach over the right edge. Without truncate the
    // text runs on.
    if (writer_.GetStyle().truncate && pen.x >= rect.right) return;
  }
}

}  // namespace qvl
