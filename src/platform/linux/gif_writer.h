// GIF files, which the image library reads but does not write.
#pragma once

#include <string>

#include "platform/image.h"

namespace qvl::platform {

// One frame of up to 256 colours. A picture of more colours is rounded to the 216 of six even levels a channel. With
// alpha, a pixel below half its weight is transparent.
bool WriteGifFile(const Image& image, const std::string& path);

}  // namespace qvl::platform
