#pragma once

#include <string_view>

#include "platform/geometry.h"

namespace qvl::GT {

using CColor = platform::Color;

// "r,g,b" or "r,g,b,a". With fewer numbers the colour stays as it is.
bool ParseColor(std::string_view text, CColor& color);
CColor BlendColor(CColor from, CColor to, int percent);

}  // namespace qvl::GT
