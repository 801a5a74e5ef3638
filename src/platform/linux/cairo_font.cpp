/*
 * Finds, measures and draws fonts with cairo, FreeType and fontconfig. RegisterFontFile() puts a
 * file's description into a private list, which Font::Create() searches before it turns to the
 * system's fonts, so files must be registered before the fonts that need them are created. Face,
 * size and smoothing are then fixed in one scaled font. Measure() and Show() both pass their text
 * through Printable(), so that the length measured is that of the text drawn.
 */
#include "platform/linux/cairo_font.h"

#include <cairo-ft.h>
#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace qvl::platform {
namespace {

using Pattern = std::unique_ptr<FcPattern, decltype([](FcPattern* pattern) { FcPatternDestroy(pattern); })>;

struct PrivateFont {
  std::string path;
  Pattern pattern;
};

// Kept apart from fontconfig's configuration, which belongs to the host.
std::vector<PrivateFont>& PrivateFonts() {
  static std::vector<PrivateFont> fonts;
  return fonts;
}

const FcChar8* Bytes(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// A pattern can carry several family names, so it is asked for one index after another until none
// is left.
bool HasFamily(FcPattern* pattern, const std::string& face) {
  FcChar8* family = nullptr;
  for (int index = 0; FcPatternGetString(pattern, FC_FAMILY, index, &family) == FcResultMatch; ++index) {
    if (FcStrCmpIgnoreCase(family, Bytes(face.c_str())) == 0) return true;
  }
  return false;
}

// The nameless font of menus and boxes is the plug-in's own, so that they match the editor.
cairo_font_face_t* FindFace(const FontStyle& style) {
  // The first match in order of registration wins, and the weight plays no part here. An empty
  // name takes the first registered file.
  for (const PrivateFont& font : PrivateFonts()) {
    if (style.face.empty() || HasFamily(font.pattern.get(), style.face)) {
      return cairo_ft_font_face_create_for_pattern(font.pattern.get());
    }
  }
  const Pattern wanted(FcPatternCreate());
  FcPatternAddString(wanted.get(), FC_FAMILY, Bytes(style.face.empty() ? "sans-serif" : style.face.c_str()));
  // Fontconfig has a weight scale of its own, on which 400 becomes 80.
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, FcWeightFromOpenType(style.weight));
  return cairo_ft_font_face_create_for_pattern(wanted.get());
}

// One ill-formed byte would put a cairo font into its error state for good.
std::string Printable(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    FcChar32 code = 0;
    const int length = FcUtf8ToUcs4(Bytes(text.data()), &code, static_cast<int>(text.size()));
    // Leaves out surrogates, the non-characters from 0xFDD0 to 0xFDEF and the last two codes of
    // each plane.
    const bool isCharacter = code < 0xD800 || (code >= 0xE000 && code < 0xFDD0) ||
                             (code >= 0xFDF0 && code <= 0x10FFFF && (code & 0xFFFE) != 0xFFFE);
    FcChar8 encoded[FC_UTF8_MAX_LEN];
    // What cannot be decoded becomes a question mark, and control characters become spaces. That
    // includes a zero byte, which would otherwise cut the text short at c_str().
    const int encodedLength = FcUcs4ToUtf8(length <= 0 || !isCharacter ? '?' : std::max<FcChar32>(code, ' '), encoded);
    result.append(reinterpret_cast<const char*>(encoded), encodedLength);
    // A decoding error reports no usable length, so one byte is skipped to keep the loop moving.
    text.remove_prefix(std::max(length, 1));
  }
  return result;
}

}  // namespace

bool RegisterFontFile(const std::string& path) {
  int faceCount = 0;
  Pattern pattern(FcFreeTypeQuery(Bytes(path.c_str()), 0, nullptr, &faceCount));
  if (!pattern) return false;
  PrivateFonts().push_back({path, std::move(pattern)});
  return true;
}

void UnregisterFontFile(const std::string& path) {
  // Compares the path as text and drops all entries registered under it.
  std::erase_if(PrivateFonts(), [&](const PrivateFont& font) { return font.path == path; });
}

std::unique_ptr<Font> Font::Create(const FontStyle& style) {
  cairo_matrix_t size, identity;
  // The sign of the height is ignored. Zero is raised to 1, since cairo cannot work with a matrix
  // that has no inverse.
  const double height = std::max(std::abs(static_cast<double>(style.height)), 1.0);
  cairo_matrix_init_scale(&size, height, height);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_face_t* face = FindFace(style);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
  // The scaled font holds its own reference to the face.
  cairo_font_face_destroy(face);
  cairo_font_options_destroy(options);
  auto font = std::make_unique<CairoFont>(scaled, style.vertical);
  // A failed scaled font is an object with an error status, so CairoFont owns and releases it in
  // both cases.
  return cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS ? std::move(font) : nullptr;
}

Size CairoFont::Measure(std::string_view text) const {
  cairo_font_extents_t line;
  cairo_text_extents_t glyphs;
  cairo_scaled_font_extents(font_, &line);
  cairo_scaled_font_text_extents(font_, Printable(text).c_str(), &glyphs);
  // The advance, unlike the extent of the ink, counts spaces at the end.
  return {static_cast<int>(std::lround(glyphs.x_advance)), static_cast<int>(std::lround(line.ascent + line.descent))};
}

void CairoFont::Show(cairo_t* context, std::string_view text, Point corner) const {
  cairo_font_extents_t line;
  cairo_scaled_font_extents(font_, &line);
  cairo_translate(context, corner.x, corner.y);
  // After the turn the text runs upwards from the corner and its height extends to the right, so
  // the corner is the bottom left of vertical text.
  if (vertical_) cairo_rotate(context, -std::numbers::pi / 2);
  cairo_set_scaled_font(context, font_);
  // Cairo places text by its baseline; rounding the ascent keeps that on a whole pixel.
  cairo_move_to(context, 0, std::round(line.ascent));
  cairo_show_text(context, Printable(text).c_str());
}

}  // namespace qvl::platform
