#include "general/text_code_table.h"

#include <sstream>

#include "general/text.h"
#include "general/text_file.h"

namespace qvl::GT {
namespace {

constexpr int kNoCode = -1;

}  // namespace

bool CTextCodeTable::Load(const std::string& path, const Names& names) {
  Clear();
  const std::optional<std::string> content = ReadTextFile(path);
  if (!content) return false;
  names_ = names;
  std::istringstream lines(*content);
  int code = kNoCode;
  int language = 0;
  for (std::string line; std::getline(lines, line);) {
    line = Trim(line);
    if (line.empty() || line.starts_with("//")) continue;
    if (code == kNoCode) {
      if (const auto found = names.find(line); found != names.end()) code = found->second;
      language = 0;
      continue;
    }
    SetText(language, code, ReplaceAll(line, "\\n", "\n"));
    if (++language == kLanguageCount) code = kNoCode;
  }
  return true;
}

void CTextCodeTable::Clear() {
  texts_ = {};
  names_.clear();
}

const std::string& CTextCodeTable::GetText(int language, int code) const {
  static const std::string kNone;
  const auto& texts = texts_.at(language);
  const auto found = texts.find(code);
  return found == texts.end() ? kNone : found->second;
}

const std::string& CTextCodeTable::GetTextByName(std::string_view name) const {
  const auto found = names_.find(name);
  return GetText(found == names_.end() ? kNoCode : found->second);
}

CTextCodeTable& GetTextCodeTable() {
  static CTextCodeTable table;
  return table;
}

}  // namespace qvl::GT
