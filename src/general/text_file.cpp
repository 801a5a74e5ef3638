#include "general/text_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "general/text.h"

namespace qvl::GT {

std::optional<std::string> ReadTextFile(const std::string& path) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::filesystem::path file(std::u8string(path.begin(), path.end()));
  std::error_code error;
  std::ifstream stream(file, std::ios::binary);
  if (!stream || std::filesystem::is_directory(file, error)) return std::nullopt;
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  const std::string_view text = bytes.view();
  return ReplaceAll(text.substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0), "\r\n", "\n");
}

}  // namespace qvl::GT
