// Wave recipes, as data/waves/README.md describes them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "waves/formula.h"

namespace qvl::waves {

// One of the sounds that add up to a wave.
struct Layer {
  std::string method;
  Definitions settings;
};

struct Recipe {
  int number = 0;
  std::string name;
  double side = 0;  // -1 and 1 for the halves of a stereo pair.
  Definitions definitions;
  std::vector<Layer> layers;

  bool Has(std::string_view setting) const { return definitions.contains(setting); }
  double Value(std::string_view setting, const Variables& variables = {}) const {
    return Formula(setting, definitions)(variables);
  }
};

// The recipes of all files in a folder, in order of number, each starting from the definitions in `commonFile`.
// Throws std::runtime_error, naming the file and line.
std::vector<Recipe> ReadRecipes(const std::filesystem::path& folder, const std::filesystem::path& commonFile);

const Recipe& FindRecipe(const std::vector<Recipe>& recipes, std::string_view name);

}  // namespace qvl::waves
