#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvl::GT {

// A text split at delimiters, except inside double quotes. Quotes and backslashes stay in the tokens, and there is
// always at least one token.
class CTokenList {
 public:
  // With `merge`, a run of delimiters separates only once.
  CTokenList(std::string_view text, std::string_view delimiters, bool merge = false);
  CTokenList(std::string_view text, char delimiter, bool merge = false) : CTokenList(text, {&delimiter, 1}, merge) {}

  int GetCount() const { return static_cast<int>(tokens_.size()); }
  const char* GetToken(int index, const char* fallback = nullptr) const {
    return index >= 0 && index < GetCount() ? tokens_[index].c_str() : fallback;
  }
  const std::vector<std::string>& Tokens() const { return tokens_; }

 private:
  std::vector<std::string> tokens_;
};

}  // namespace qvl::GT
