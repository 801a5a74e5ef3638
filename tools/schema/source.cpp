/*
 * Reads the schema's text files into sections. ReadSections sorts the files, and ReadFile splits
 * them into lines and starts a section at each line without indent. Groups are then collected from
 * all files before a body is expanded, so a "use" may come before its group. Expand fills in
 * variables and writes out "repeat" and "use" by calling itself. Numbers, ranges and addresses
 * stay text until a reader asks its Line for them, and errors carry the line's place.
 */
#include "schema/source.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iomanip>
#include <map>
#include <span>
#include <sstream>
#include <stdexcept>

namespace qvl::schema {
namespace {

using Variables = std::map<std::string, std::string>;
using Groups = std::map<std::string, Section>;

Line Split(const std::string& text, std::string place) {
  // Only spaces count as indent. On an empty line nothing is found and the value means nothing,
  // but ReadFile drops a line without words.
  Line line{std::move(place), static_cast<int>(text.find_first_not_of(' '))};
  std::istringstream stream(text);
  // A '#' opens a comment only where a word could begin, so "a#b" is a word.
  while (stream >> std::ws && stream.peek() != '#' && stream.peek() != EOF) {
    const bool quoted = stream.peek() == '"';
    std::string word;
    stream >> std::quoted(word);
    // A quoted word is never an option, even with '=' in it. A word that starts without a quote
    // ends at the next space, so an option's value cannot hold one.
    const size_t equals = quoted ? std::string::npos : word.find('=');
    if (equals == std::string::npos) {
      line.words.push_back(word);
    } else {
      line.options.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
  }
  return line;
}

// A name and then steps such as "+1", "-1" or "*8", taken from the left; or "name:02" for two digits.
std::string Evaluate(const Line& line, const std::string& expression, const Variables& variables) {
  size_t sign = expression.find_first_of("+-*:");
  const auto variable = variables.find(expression.substr(0, sign));
  if (variable == variables.end()) line.Fail("unknown variable in {" + expression + "}");
  // Without steps the text goes in as it is, so a variable need not be a number.
  if (sign == std::string::npos) return variable->second;
  int value = line.Number(variable->second);
  // There is no precedence: for n = 2, "n+1*8" gives 24. A ':' ends the work and pads the result,
  // so "n+1:02" gives "03".
  while (sign != std::string::npos) {
    const char operation = expression[sign];
    const size_t first = sign + 1;
    sign = expression.find_first_of("+-*:", first);
    const int operand = line.Number(expression.substr(first, sign - first));
    if (operation == ':') return fmt::format("{:0{}}", value, operand);
    value = operation == '*' ? value * operand : operation == '+' ? value + operand : value - operand;
  }
  return std::to_string(value);
}

Line Substitute(Line line, const Variables& variables) {
  const auto substitute = [&](std::string& text) {
    // The search starts again from the front after each replacement, so braces within a variable's
    // value are filled in as well. The line is already split, so a value with spaces stays one
    // word.
    for (size_t open; (open = text.find('{')) != std::string::npos;) {
      const size_t close = text.find('}', open);
      if (close == std::string::npos) line.Fail("unclosed brace");
      text.replace(open, close - open + 1, Evaluate(line, text.substr(open + 1, close - open - 1), variables));
    }
  };
  for (std::string& word : line.words) substitute(word);
  for (auto& [name, value] : line.options) {
    substitute(name);
    substitute(value);
  }
  return line;
}

// The variables are a copy, so what a nested call sets does not reach its caller.
void Expand(std::span<const Line> lines, Variables variables, const Groups& groups, std::vector<Line>& out) {
  while (!lines.empty()) {
    const Line line = Substitute(lines.front(), variables);
    lines = lines.subspan(1);
    if (line.Word(0) == "repeat") {
      // The body is the run of lines indented deeper than the "repeat" itself. "repeat n 1..3"
      // over two plain lines adds six; a range that runs backwards adds none, and the body is
      // skipped all the same.
      const auto end = std::ranges::find_if(lines, [&](const Line& next) { return next.indent <= line.indent; });
      const auto [first, last] = line.Range(line.Word(2));
      for (int value = first; value <= last; ++value) {
        variables[line.Word(1)] = std::to_string(value);
        Expand({lines.begin(), end}, variables, groups, out);
      }
      lines = {end, lines.end()};
    } else if (line.Word(0) == "use") {
      const auto group = groups.find(line.Word(1));
      if (group == groups.end()) line.Fail("unknown group");
      const std::vector<std::string>& names = group->second.head.words;
      // Both lines start with a keyword and the group's name, so equal lengths mean equal numbers
      // of arguments, and these pair up from word 2.
      if (names.size() != line.words.size()) line.Fail("wrong number of arguments");
      // A group sees its arguments and not the variables around the "use"; a value it needs must
      // be passed in.
      Variables arguments;
      for (size_t i = 2; i < names.size(); ++i) arguments[names[i]] = line.words[i];
      Expand(group->second.body, arguments, groups, out);
    } else {
      out.push_back(line);
    }
  }
}

void ReadFile(const std::filesystem::path& path, std::vector<Section>& sections) {
  std::ifstream file(path);
  std::string text;
  for (int number = 1; std::getline(file, text); ++number) {
    const std::string place = fmt::format("{}:{}", path.string(), number);
    // A backslash at the end joins the next line on. The place stays that of the first line, while
    // the number moves on to keep later places right.
    for (std::string more; text.ends_with('\\') && std::getline(file, more); ++number) {
      text.replace(text.size() - 1, 1, more);
    }
    Line line = Split(text, place);
    if (line.words.empty()) continue;
    if (line.indent == 0) {
      sections.push_back({std::move(line)});
    } else if (sections.empty()) {
      line.Fail("an indented line outside a section");
    } else {
      sections.back().body.push_back(std::move(line));
    }
  }
}

int ParseInteger(const Line& line, std::string_view text, int base) {
  int value = 0;
  // The whole text must be a number: an empty text, "12a", "+5" and a value too big for int all
  // fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) line.Fail(fmt::format("'{}' is no number", text));
  return value;
}

}  // namespace

void Line::Fail(const std::string& message) const { throw std::runtime_error(place + ": " + message); }

const std::string& Line::Word(size_t index) const {
  if (index >= words.size()) Fail("too few words");
  return words[index];
}

int Line::Number(const std::string& text) const { return ParseInteger(*this, text, 10); }

std::pair<int, int> Line::Range(const std::string& text) const {
  // The order of the two ends is not checked, so "5..1" passes.
  const size_t dots = text.find("..");
  if (dots == std::string::npos) Fail("'" + text + "' is no range");
  return {Number(text.substr(0, dots)), Number(text.substr(dots + 2))};
}

int32_t Line::Address(const std::string& text) const {
  int32_t address = 0;
  std::istringstream stream(text);
  // Each byte adds seven bits: "1.10" is 1 * 128 + 16 = 144.
  for (std::string byte; std::getline(stream, byte, '.');) address = address << 7 | ParseInteger(*this, byte, 16);
  return address;
}

std::optional<std::string> Line::Option(const std::string& name) const {
  // If a name is given twice, the first option counts.
  const auto option = std::ranges::find(options, name, &decltype(options)::value_type::first);
  return option == options.end() ? std::nullopt : std::optional(option->second);
}

int Line::NumberOption(const std::string& name, int fallback) const {
  const auto value = Option(name);
  return value ? Number(*value) : fallback;
}

std::vector<Section> ReadSections(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".txt") paths.push_back(entry.path());
  }
  // A directory is listed in no fixed order. Sorting keeps the order of sections, and so the
  // output, the same from run to run.
  std::ranges::sort(paths);
  std::vector<Section> raw;
  for (const auto& path : paths) ReadFile(path, raw);

  Groups groups;
  for (const Section& section : raw) {
    // emplace leaves an existing group as it is and returns false, which shows up a duplicate even
    // across files.
    if (section.head.Word(0) == "group" && !groups.emplace(section.head.Word(1), section).second) {
      section.head.Fail("a second group of this name");
    }
  }
  std::vector<Section> sections;
  for (const Section& section : raw) {
    if (section.head.Word(0) == "group") continue;
    // The head is copied as it stands; variables are filled in only in bodies.
    sections.push_back({section.head});
    Expand(section.body, {}, groups, sections.back().body);
  }
  return sections;
}

}  // namespace qvl::schema
