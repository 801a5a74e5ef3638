#pragma once

#include <windows.h>

#include "platform/fonts.h"

namespace qvl::platform {

// What Font::Create() makes on Windows.
class GdiFont final : public Font {
 public:
  explicit GdiFont(const FontStyle& style);
  ~GdiFont() override { DeleteObject(font_); }
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  HFONT Handle() const { return font_; }
  Size Measure(std::string_view text) const override;

 private:
  HFONT font_;
};

// The font of the system's dialogs and tips.
FontStyle SystemFontStyle();

}  // namespace qvl::platform
