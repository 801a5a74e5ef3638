// The schema's text, as sections of lines of words. data/schema/README.md describes the language.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qvl::schema {

// Every function that reads a word throws std::runtime_error, with the line's place, when the word is missing or wrong.
struct Line {
  [[noreturn]] void Fail(const std::string& message) const;

  const std::string& Word(size_t index) const;
  int Number(const std::string& text) const;
  // "first..last"
  std::pair<int, int> Range(const std::string& text) const;
  // Hexadecimal 7-bit bytes joined by points.
  int32_t Address(const std::string& text) const;

  // What follows "name=".
  std::optional<std::string> Option(const std::string& name) const;
  int NumberOption(const std::string& name, int fallback) const;

  std::string place;
  int indent = 0;
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> options;
};

// A line at the left margin and the indented lines below it, with every "use" and "repeat" written out.
struct Section {
  Line head;
  std::vector<Line> body;
};

// Reads every .txt file below the folder, in order of name.
std::vector<Section> ReadSections(const std::filesystem::path& folder);

}  // namespace qvl::schema
