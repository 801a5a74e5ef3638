#include "platform/windows/gdi_font.h"

#include <cstdlib>

#include "platform/windows/wide_text.h"

namespace qvl::platform {
namespace {

constexpr LONG kQuarterTurn = 900;  // Tenths of a degree.

// For measuring.
struct FontContext {
  explicit FontContext(HFONT font) { SelectObject(handle, font); }
  ~FontContext() { DeleteDC(handle); }

  TEXTMETRICW Metrics() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(handle, &metrics);
    return metrics;
  }

  // From the font's "OS/2" table, since the metrics call a semibold face normal under Wine.
  int DesignedWeight() const {
    constexpr DWORD kTable = 'O' | 'S' << 8 | '/' << 16 | '2' << 24, kWeightOffset = 4;
    uint8_t bytes[2] = {};
    return GetFontData(handle, kTable, kWeightOffset, bytes, sizeof bytes) == GDI_ERROR ? 0 : bytes[0] << 8 | bytes[1];
  }

  const HDC handle = CreateCompatibleDC(nullptr);
};

}  // namespace

bool RegisterFontFile(const std::string& path) {
  return AddFontResourceExW(ToNativePath(path).c_str(), FR_PRIVATE, nullptr) != 0;
}

void UnregisterFontFile(const std::string& path) {
  RemoveFontResourceExW(ToNativePath(path).c_str(), FR_PRIVATE, nullptr);
}

std::unique_ptr<Font> Font::Create(const FontStyle& style) {
  auto font = std::make_unique<GdiFont>(style);
  return font->Handle() ? std::move(font) : nullptr;
}

GdiFont::GdiFont(const FontStyle& style) {
  LOGFONTW font{};
  font.lfHeight = -style.height;
  font.lfEscapement = font.lfOrientation = style.vertical ? kQuarterTurn : 0;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  font.lfClipPrecision = CLIP_LH_ANGLES;
  // Grey smoothing: the coloured fringes of ClearType do not survive the editor's zoom.
  font.lfQuality = ANTIALIASED_QUALITY;
  ToWide(style.face).copy(font.lfFaceName, LF_FACESIZE - 1);
  font_ = CreateFontIndirectW(&font);
  // A face that is heavy enough by itself would be thickened once more if its weight were asked for.
  if (style.weight == FW_NORMAL || FontContext(font_).DesignedWeight() >= style.weight) return;
  DeleteObject(font_);
  font.lfWeight = style.weight;
  font_ = CreateFontIndirectW(&font);
}

Size GdiFont::Measure(std::string_view text) const {
  const std::wstring wide = ToWide(text);
  const FontContext context(font_);
  SIZE extent{};
  GetTextExtentPoint32W(context.handle, wide.c_str(), static_cast<int>(wide.size()), &extent);
  return {extent.cx, context.Metrics().tmHeight};
}

FontStyle SystemFontStyle() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return {ToUtf8(font.lfFaceName), std::abs(font.lfHeight), font.lfWeight};
}

}  // namespace qvl::platform
