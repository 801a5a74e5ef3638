#include "general/path.h"

namespace qvl::GT {
namespace {

bool IsPosixPath(std::string_view path) { return path.starts_with('/') && !path.starts_with("//"); }

}  // namespace

bool IsPathSyntaxValid(std::string_view path) {
  if (IsPosixPath(path)) return true;
  return !path.starts_with(':') && path.find(':', 2) == path.npos && path.find("\\\\", 1) == path.npos;
}

bool IsValidFileName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find_first_of("\"*/:<>?\\|") == name.npos;
}

CFilePath::CFilePath(std::string_view path, char separator) : folder(path.substr(0, path.rfind(separator) + 1)) {
  const std::string_view name = path.substr(folder.size());
  baseName = name.substr(0, name.rfind('.'));
  extension = name.substr(baseName.size());
}

}  // namespace qvl::GT
