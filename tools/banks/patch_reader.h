// Reads patches as data/patches/README.md describes them.
#pragma once

#include <filesystem>
#include <map>

#include "banks/record_layout.h"

namespace qvl::banks {

struct Patch {
  std::string bank;  // Empty when it is in none.
  std::string name;
  bool isKit = false;
  Record record;
};

struct WaveChoice {
  int group, set, left, right;
};
using Waves = std::map<std::string, WaveChoice>;

// By name, from the lists that the wave tool writes. A stereo pair also goes by its name without L or R.
Waves ReadWaveNames(const std::filesystem::path& folder);

// Throws std::runtime_error, naming the file and line.
std::vector<Patch> ReadPatches(const std::filesystem::path& folder, const schema::Schema& schema,
                               const std::vector<std::string>& categories, const RecordLayout& layout,
                               const Waves& waves);

}  // namespace qvl::banks
