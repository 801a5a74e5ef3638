#include "schema/formats.h"

#include <fmt/printf.h>

#include <cmath>
#include <stdexcept>

namespace qvl::schema {
namespace {

// Collects the texts of the values from `first` to `last`, and drops any others.
class Texts {
 public:
  Texts(int first, int last) : first_(first), last_(last), texts_(last - first + 1) {}

  void Append(const std::string& text) {
    if (next_ >= first_ && next_ <= last_) texts_[next_ - first_] = text;
    ++next_;
  }

  void Read(const Line& row) {
    const std::string& start = row.Word(0);
    if (start == "any") return Compute(row, {first_, last_});
    if (start.find("..") != std::string::npos) return Compute(row, row.Range(start));
    if (start != "then") next_ = row.Number(start);
    for (size_t i = 1; i < row.words.size(); ++i) Append(row.words[i]);
  }

  std::vector<std::string> Take(const Line& head) {
    for (size_t i = 0; i < texts_.size(); ++i) {
      if (texts_[i].empty()) head.Fail(fmt::format("no text for {}", first_ + static_cast<int>(i)));
    }
    return std::move(texts_);
  }

 private:
  void Compute(const Line& row, std::pair<int, int> range) {
    const double times = std::stod(row.Option("times").value_or("1"));
    const double plus = std::stod(row.Option("plus").value_or("0"));
    const auto ratio = row.Option("ratio");
    for (next_ = range.first; next_ <= range.second;) {
      Append(fmt::sprintf(row.Word(1), (ratio ? std::pow(std::stod(*ratio), next_) : next_) * times + plus));
    }
  }

  int first_, last_;
  int next_ = 0;
  std::vector<std::string> texts_;
};

}  // namespace

Format FormatOf(const Schema& schema, const EditorStruct& group, const EditorValue& value) {
  const std::string name = value.presentation.format.empty() ? "number" : value.presentation.format;
  const auto found = schema.formats.find(name);
  if (found == schema.formats.end())
    throw std::runtime_error(fmt::format("{}.{}: unknown format {}", group.path, value.presentation.path, name));
  const auto& [head, rows] = found->second;

  Texts texts(value.minimum - value.zero, value.maximum - value.zero);
  for (const Line& row : rows) texts.Read(row);
  if (const auto family = head.Option("effects")) {
    for (const EffectType& type : schema.FamilyNamed(*family).types) texts.Append(type.label);
  }
  if (name == "destination") {
    for (const std::string& destination : group.effect->destinations) texts.Append(destination);
  }
  return {texts.Take(head), head.words.back() == "menu"};
}

std::vector<std::string> CategoryNames(const Schema& schema, const EditorModel& editor) {
  const EditorStruct& common = *std::ranges::find(editor, "fm.pat.com", &EditorStruct::path);
  const EditorValue& category = *std::ranges::find(common.values, "EMPC_CATE", &EditorValue::automationName);
  std::vector<std::string> names = FormatOf(schema, common, category).texts;
  std::erase_if(names, [](const std::string& name) { return std::isdigit(name.front()); });
  return names;
}

}  // namespace qvl::schema
