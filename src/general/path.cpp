#include "general/path.h"

#include <algorithm>

#include "platform/file_system.h"

namespace qvl::GT {
namespace {

bool IsPosixPath(std::string_view path) { return path.starts_with('/') && !path.starts_with("//"); }

// A share's root is its server and its name; every other root is one component.
size_t RootLength(std::string_view path) {
  size_t end = path.find('/', path.starts_with("//") ? 2 : 0);
  if (path.starts_with("//") && end != path.npos) end = path.find('/', end + 1);
  return std::min(end, path.size());
}

}  // namespace

std::string ConvertPathSeparators(std::string_view path, bool toForward) {
  std::string converted(path);
  std::ranges::replace(converted, toForward ? '\\' : '/', toForward ? '/' : '\\');
  return converted;
}

CPathParts SplitPath(std::string_view path) {
  const size_t rootLength = RootLength(path);
  const CFilePath rest(path.substr(std::min(rootLength + 1, path.size())));
  return {std::string(path.substr(0, rootLength)), rest.GetFolder(), rest.baseName, rest.extension};
}

std::string NormalizeFolderPath(const std::string& path, bool trailingSeparator) {
  std::error_code error;
  std::string folder = platform::FromPath(std::filesystem::absolute(platform::ToPath(path), error).lexically_normal());
  if (path.empty() || error) return trailingSeparator ? "/" : "";
  const bool keepsSlash = trailingSeparator || IsRootFolder(folder);
  if (folder.ends_with('/')) folder.pop_back();
  return keepsSlash ? folder + '/' : folder;
}

bool IsRootFolder(std::string_view path) {
  if (IsPosixPath(path)) return path == "/";
  const CPathParts parts = SplitPath(ConvertPathSeparators(path, true));
  const std::string& root = parts.root;
  if (root.size() < 2 || parts != CPathParts{root, "", "", ""}) return false;
  if (!root.starts_with("//")) return root[1] == ':' && (root[0] | ' ') >= 'a' && (root[0] | ' ') <= 'z';
  const size_t afterServer = root.find('/', 2);
  return afterServer > 2 && afterServer < root.size() - 1;
}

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
