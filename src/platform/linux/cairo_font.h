#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "platform/fonts.h"

namespace qvl::platform {

// What Font::Create() makes on Linux.
class CairoFont final : public Font {
 public:
  // Takes over the caller's reference.
  CairoFont(cairo_scaled_font_t* font, bool vertical) : font_(font), vertical_(vertical) {}
  ~CairoFont() override { cairo_scaled_font_destroy(font_); }
  CairoFont(const CairoFont&) = delete;
  CairoFont& operator=(const CairoFont&) = delete;

  Size Measure(std::string_view text) const override;
  // In the context's source colour. It changes the context's transformation.
  void Show(cairo_t* context, std::string_view text, Point corner) const;

 private:
  cairo_scaled_font_t* font_;
  bool vertical_;
};

}  // namespace qvl::platform
