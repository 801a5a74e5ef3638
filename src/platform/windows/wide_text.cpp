/*
 * Converts text between UTF-8 and UTF-16. Each conversion calls the system twice, first for the
 * length and then to fill a string of just that size.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace qvl::platform {

std::wstring ToWide(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // The length is given, so no closing zero is counted. For empty text both calls return 0, and
  // the result stays empty.
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string ToUtf8(std::wstring_view text) {
  const int length = static_cast<int>(text.size());
  std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  return bytes;
}

std::wstring ToNativePath(std::string_view path) {
  std::wstring wide = ToWide(path);
  std::ranges::replace(wide, L'/', L'\\');
  return wide;
}

}  // namespace qvl::platform
