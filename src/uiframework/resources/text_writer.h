#pragma once

#include "uiframework/resources/bitmap.h"
#include "winui/text_writer.h"

namespace qvl {

// A named text style. It draws with a font or, when it names a bitmap, with that bitmap's states as the glyphs from the
// blank upwards.
class CZelTextWriter final : public CZelResource {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;

  void DrawText(UL::CDrawInfo& info, const GT::CRect& rect, std::string_view text) const;
  // These go by the font, even where a bitmap draws.
  int GetTextHeight(std::string_view text) const { return writer_.GetTextHeight(text); }
  const UL::CTextWriter& GetWriter() const { return writer_; }

 private:
  void DrawGlyphs(UL::CDrawInfo& info, const GT::CRect& rect, std::string_view text) const;

  UL::CTextWriter writer_;
  CZelBitmap* glyphs_ = nullptr;
  GT::CPoint offset_;
};

}  // namespace qvl
