#pragma once

#include <array>
#include <map>
#include <string>

namespace qvl::GT {

// The messages for the user, by code, in two languages. What is missing reads as an empty text. Call with the UI lock
// held.
class CTextCodeTable {
 public:
  using Names = std::map<std::string, int, std::less<>>;
  static constexpr int kLanguageCount = 2;

  // The file holds triples of lines: one of the names, then its text in each language, with \n for a line break. Empty
  // lines and those that begin with "//" are skipped. False, with the table empty, when the file cannot be opened.
  bool Load(const std::string& path, const Names& names);
  void Clear();
  void SetText(int language, int code, const std::string& text) { texts_.at(language)[code] = text; }

  // 0 is English.
  void SetLanguage(int language) { language_ = language; }
  const std::string& GetText(int language, int code) const;
  const std::string& GetText(int code) const { return GetText(language_, code); }
  const std::string& GetTextByName(std::string_view name) const;

 private:
  int language_ = 0;
  std::array<std::map<int, std::string>, kLanguageCount> texts_;
  Names names_;
};

// The process's table, which the module loads.
CTextCodeTable& GetTextCodeTable();

}  // namespace qvl::GT
