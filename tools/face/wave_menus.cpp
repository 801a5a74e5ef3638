/*
 * Builds a flat list of wave names from a text file, and beside it the submenu paths and run
 * lengths that divide the list.
 */
#include "face/wave_menus.h"

#include <fmt/core.h>

#include <fstream>

namespace qvl::face {

WaveMenu ReadWaveMenu(const std::filesystem::path& nameList, const std::vector<schema::Line>& families) {
  constexpr size_t kLongestRun = 32;
  // "Off" takes number 0, so the file's first line is wave 1; the "1" is its run length.
  WaveMenu menu{{"Off"}, {"1"}};
  std::ifstream file(nameList);
  for (std::string name; std::getline(file, name);) menu.names.push_back(name);
  if (menu.names.size() == 1) throw std::runtime_error("cannot read " + nameList.string());

  const auto isSpare = [&](size_t number) { return menu.names[number].ends_with("(spare)"); };
  const auto firstOf = [&](size_t family) {
    return family < families.size() ? static_cast<size_t>(families[family].Number(families[family].Word(0)))
                                    : menu.names.size();
  };
  // Runs of spare numbers go one level further down, out of the way.
  for (size_t family = 0; family < families.size(); ++family) {
    // A run ends with its family, where spare and named waves meet, or after 32: 40 named waves
    // give runs of 32 and 8 under the same path.
    for (size_t first = firstOf(family), end = first; first < firstOf(family + 1); first = end) {
      while (end < firstOf(family + 1) && isSpare(end) == isSpare(first) && end - first < kLongestRun) ++end;
      menu.division.push_back('/' + families[family].Word(1));
      if (isSpare(first)) menu.division.push_back(fmt::format("/Spare {} to {}", first, end - 1));
      menu.division.push_back(std::to_string(end - first));
    }
  }
  return menu;
}

}  // namespace qvl::face
