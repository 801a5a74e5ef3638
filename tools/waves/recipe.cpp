/*
 * Turns text files into the list of recipes from which zones are planned and samples synthesised.
 * Lines are joined into statements, and a statement either opens a wave or changes the newest one,
 * so their order matters. Settings flow by copying: from the common file to a file's own defaults,
 * then into a wave as it opens. Once everything is read, stereo waves are split in two, then the
 * list is sorted and checked.
 */
#include "waves/recipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "wavechip/wave_records.h"

namespace qvl::waves {
namespace {

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \r");
  return first == text.npos ? "" : std::string(text.substr(first, text.find_last_not_of(" \r") + 1 - first));
}

// "name = formula; name = formula".
void ReadSettings(const std::string& text, Definitions& settings) {
  std::istringstream stream(text);
  for (std::string setting; std::getline(stream, setting, ';');) {
    const size_t equals = setting.find('=');
    if (equals == setting.npos) throw std::runtime_error("expected name = formula");
    // Only the first = splits, so a formula may contain more of them. A repeated name replaces the
    // earlier formula, which lets a wave override its defaults.
    settings[Trim(setting.substr(0, equals))] = Trim(setting.substr(equals + 1));
  }
}

// `common` takes the settings that stand before the file's first wave.
void ReadStatement(const std::string& line, Definitions& common, std::vector<Recipe>& recipes, bool& inWave) {
  std::istringstream words(line);
  std::string first, rest;
  words >> first;
  if (first == "wave") {
    Recipe& recipe = recipes.emplace_back(Recipe{.definitions = common});
    if (!(words >> recipe.number) || !std::getline(words, rest)) throw std::runtime_error("expected wave NUMBER NAME");
    recipe.name = Trim(rest);
    inWave = true;
    return;
  }
  std::getline(words, rest);
  if (inWave && first == "like") {
    const Recipe& model = FindRecipe(recipes, Trim(rest));
    // This replaces everything the wave has so far, the defaults included, so settings placed
    // before `like` are lost and changes belong after it. The model must already have been read.
    recipes.back().definitions = model.definitions;
    recipes.back().layers = model.layers;
  } else if (inWave && first.ends_with(':')) {
    ReadSettings(rest, recipes.back().layers.emplace_back(Layer{first.substr(0, first.size() - 1)}).settings);
  } else {
    ReadSettings(line, inWave ? recipes.back().definitions : common);
  }
}

void ReadFile(const std::filesystem::path& path, Definitions& common, std::vector<Recipe>& recipes) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  bool inWave = false;
  std::string statement;
  int lineNumber = 0;
  for (std::string line; std::getline(file, line);) {
    ++lineNumber;
    statement += Trim(line.substr(0, line.find('#')));
    // A line ending in ; + or * continues on the next: "a = 1;" and "b = 2" become "a = 1;b = 2".
    // Errors therefore give the statement's last line.
    if (statement.empty() || std::string_view(";+*").find(statement.back()) != std::string_view::npos) continue;
    try {
      ReadStatement(std::exchange(statement, ""), common, recipes, inWave);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("{}:{}: {}", path.string(), lineNumber, error.what()));
    }
  }
}

std::vector<Recipe> SplitStereoPairs(const std::vector<Recipe>& recipes) {
  std::vector<Recipe> result;
  for (const Recipe& recipe : recipes) {
    if (recipe.Value("stereo") == 0) {
      result.push_back(recipe);
      continue;
    }
    result.push_back({recipe.number, recipe.name + " L", -1, recipe.definitions, recipe.layers});
    // A stereo wave numbered 10 also takes 11. Synthesis subtracts 1 from the right half's number
    // to give both halves the same seed.
    result.push_back({recipe.number + 1, recipe.name + " R", 1, recipe.definitions, recipe.layers});
  }
  return result;
}

}  // namespace

std::vector<Recipe> ReadRecipes(const std::filesystem::path& folder, const std::filesystem::path& commonFile) {
  Definitions common;
  std::vector<Recipe> recipes;
  ReadFile(commonFile, common, recipes);
  // Directory order is unspecified; the set sorts the paths, so `like` can count on files that
  // sort earlier.
  const std::set<std::filesystem::path> paths(std::filesystem::directory_iterator(folder), {});
  for (const auto& path : paths) {
    Definitions ofFile = common;
    ReadFile(path, ofFile, recipes);
  }

  recipes = SplitStereoPairs(recipes);
  std::ranges::sort(recipes, {}, &Recipe::number);
  std::set<std::string> names;
  int previous = 0;
  for (const Recipe& recipe : recipes) {
    // After sorting, equal numbers are neighbours. Starting from 0 also rejects numbers below 1.
    if (recipe.number <= std::exchange(previous, recipe.number) || !names.insert(recipe.name).second) {
      throw std::runtime_error(recipe.name + ": its number or name is taken");
    }
    if (recipe.name.size() > chip::Multisample::kNameSize)
      throw std::runtime_error(recipe.name + ": the name is too long");
  }
  return recipes;
}

// The reference points into `recipes` and dies when that vector reallocates.
const Recipe& FindRecipe(const std::vector<Recipe>& recipes, std::string_view name) {
  const auto found = std::ranges::find(recipes, name, &Recipe::name);
  if (found == recipes.end()) throw std::runtime_error("there is no wave named " + std::string(name));
  return *found;
}

}  // namespace qvl::waves
