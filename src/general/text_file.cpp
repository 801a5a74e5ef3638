#include "general/text_file.h"

#include "general/files.h"
#include "general/text.h"

namespace qvl::GT {

std::optional<std::string> ReadTextFile(const std::string& path) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  const std::string_view text = *bytes;
  return ReplaceAll(text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0), "\r\n", "\n");
}

}  // namespace qvl::GT
