// The program's icon: the face's knob on a card. The library carries the icon file as it is,
// on Windows as its icon group and on Linux as read-only data, and the about box shows it.
#pragma once

#include <filesystem>

namespace qvl::face {

// Writes an icon file with one 32-bit picture for each size that the system asks for, 48 x 48 pixels among them.
void SaveProgramIcon(const std::filesystem::path& path);

}  // namespace qvl::face
