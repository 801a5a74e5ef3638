#pragma once

#include <optional>
#include <string>

namespace qvl::GT {

// The whole of a UTF-8 file, without a byte-order mark and with "\n" for every line end. The path is UTF-8.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace qvl::GT
