#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "schema/source.h"

namespace qvl::face {

// The waves of one image, as a chooser wants them.
struct WaveMenu {
  std::vector<std::string> names;     // By wave number, as "NNNN:name".
  std::vector<std::string> division;  // Into submenus.
};

// `families` has a line for each submenu: the number of its first wave, and its name.
WaveMenu ReadWaveMenu(const std::filesystem::path& nameList, const std::vector<schema::Line>& families);

}  // namespace qvl::face
