// Fonts: the files that the plug-in brings along, and one face at one size. Call with the UI lock held.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace qvl::platform {

// Makes the faces of a font file known to this library alone, until the same path is unregistered.
bool RegisterFontFile(const std::string& path);
void UnregisterFontFile(const std::string& path);

struct FontStyle {
  std::string face;  // An unknown or empty name gives the system's choice.
  int height = 13;   // Of the em square, in pixels.
  int weight = 400;
  bool vertical = false;  // Turned a quarter counter-clockwise, to be read from the bottom up.
};

class Font {
 public:
  // Null when the system has no font to give.
  static std::unique_ptr<Font> Create(const FontStyle& style);
  virtual ~Font() = default;

  // The length of one line of UTF-8 text and the height of the line, whichever way the font is turned.
  virtual Size Measure(std::string_view text) const = 0;
};

}  // namespace qvl::platform
