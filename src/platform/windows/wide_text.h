// The project's text is UTF-8; Windows takes UTF-16. Ill-formed text becomes replacement characters.
#pragma once

#include <string>
#include <string_view>

namespace qvl::platform {

std::wstring ToWide(std::string_view text);
std::string ToUtf8(std::wstring_view text);
// With backslashes for the path's slashes.
std::wstring ToNativePath(std::string_view path);

}  // namespace qvl::platform
