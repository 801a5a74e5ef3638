/*
 * Keeps text settings as registry strings of the current user. Reading and writing split a name by
 * the same rule, so a read looks where the write went; a failed write goes unreported.
 */
#include "platform/settings.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace qvl::platform {
namespace {

// A name without a separator serves as both the key and the value.
struct Place {
  // For the product P, the name a/b/c gives the key Software\P\a\b and the value c. Without a
  // slash, rfind() returns npos, and npos + 1 wraps to 0.
  Place(const std::string& product, const std::string& name)
      : key(ToNativePath("Software/" + product + '/' + name.substr(0, name.rfind('/')))),
        value(ToWide(name.substr(name.rfind('/') + 1))) {}

  std::wstring key;
  std::wstring value;
};

}  // namespace

std::optional<std::string> ReadSetting(const std::string& product, const std::string& name) {
  const Place place(product, name);
  const auto read = [&](wchar_t* text, DWORD& bytes) {
    constexpr DWORD kTextAsStored = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    return RegGetValueW(HKEY_CURRENT_USER, place.key.c_str(), place.value.c_str(), kTextAsStored, nullptr, text,
                        &bytes) == ERROR_SUCCESS;
  };
  DWORD bytes = 0;
  if (!read(nullptr, bytes)) return std::nullopt;
  // A value that grows between the two reads no longer fits and counts as missing.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  if (!read(text.data(), bytes)) return std::nullopt;
  return ToUtf8(text.c_str());
}

void WriteSetting(const std::string& product, const std::string& name, const std::string& text) {
  const Place place(product, name);
  const std::wstring wide = ToWide(text.c_str());
  RegSetKeyValueW(HKEY_CURRENT_USER, place.key.c_str(), place.value.c_str(), REG_SZ, wide.c_str(),
                  static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

}  // namespace qvl::platform
