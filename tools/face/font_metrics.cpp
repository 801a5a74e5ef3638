/*
 * Loads a font file for stb_truetype and sums glyph advances to estimate how wide a text is in a
 * given text style.
 */
#include "face/font_metrics.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "face/theme.h"

namespace qvl::face {

FontMetrics::FontMetrics(const std::filesystem::path& path) : font_(std::make_unique<stbtt_fontinfo>()) {
  std::ifstream stream(path, std::ios::binary);
  file_.assign(std::istreambuf_iterator<char>(stream), {});
  // stb_truetype keeps a pointer to these bytes and Width reads through it, so file_ must stay
  // unchanged as long as font_ is in use.
  if (file_.empty() || !stbtt_InitFont(font_.get(), file_.data(), 0))
    throw std::runtime_error("cannot read " + path.string());
}

FontMetrics::~FontMetrics() = default;

int FontMetrics::Width(std::string_view text, std::string_view style) const {
  const auto* found = std::ranges::find(kTextStyles, style, &TextStyle::name);
  if (found == std::end(kTextStyles)) throw std::runtime_error("there is no text style " + std::string(style));
  int units = 0;
  for (unsigned char byte : text) {
    int advance = 0;
    // UTF-8 continuation bytes add nothing and a lead byte counts as an N, so "é" measures as one
    // N.
    if ((byte & 0xC0) != 0x80) stbtt_GetCodepointHMetrics(font_.get(), byte < 0x80 ? byte : 'N', &advance, nullptr);
    units += advance;
  }
  return 1 + static_cast<int>(1.03F * units * stbtt_ScaleForMappingEmToPixels(font_.get(), found->height));
}

}  // namespace qvl::face
