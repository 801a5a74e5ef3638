#include "general/token_list.h"

#include <algorithm>

namespace qvl::GT {
namespace {

bool IsEscape(std::string_view text, size_t at) { return text.substr(at, 2) == "\\\"" || text.substr(at, 2) == "\\\\"; }

// Just past the closing quote, or the end of the text.
size_t EndOfQuote(std::string_view text, size_t opening) {
  size_t at = opening + 1;
  while (at < text.size() && text[at] != '"') at += IsEscape(text, at) ? 2 : 1;
  return std::min(at + 1, text.size());
}

}  // namespace

CTokenList::CTokenList(std::string_view text, std::string_view delimiters, bool merge) {
  const auto isDelimiter = [&](size_t at) { return at < text.size() && delimiters.find(text[at]) != delimiters.npos; };
  size_t start = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '"') {
      at = EndOfQuote(text, at);
    } else if (IsEscape(text, at)) {
      ++at;
    }
    if (!isDelimiter(at)) continue;
    tokens_.emplace_back(text.substr(start, at - start));
    while (merge && isDelimiter(at + 1)) ++at;
    start = at + 1;
  }
  tokens_.emplace_back(text.substr(start));
}

}  // namespace qvl::GT
