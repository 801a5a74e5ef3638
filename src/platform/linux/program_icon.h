// The program's icon. The library carries the same icon file that the Windows library holds as its icon group; a
// program that carries none, as the tests, has none to show. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/image.h"

namespace qvl::platform {

// The icon file's bytes, or none.
std::span<const uint8_t> CarriedProgramIcon();

// The 32-bit picture of `size` pixels square that an icon file holds, with alpha; none when it has no such picture.
std::optional<Image> ReadIconPicture(std::span<const uint8_t> file, int size);

}  // namespace qvl::platform
