#include "platform/system.h"

#include <windows.h>
// These need windows.h first.
#include <shellapi.h>
#include <shlobj.h>

#include "platform/file_system.h"
#include "platform/windows/this_module.h"
#include "platform/windows/wide_text.h"

namespace qvl::platform {
namespace {

std::string KnownFolder(int folder) {
  wchar_t path[MAX_PATH];
  return SUCCEEDED(SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)) ? FromPath(path) : "";
}

}  // namespace

uint32_t ProcessId() { return GetCurrentProcessId(); }

std::string OwnModulePath() {
  constexpr DWORD kLongestPath = 32768;
  std::wstring path(kLongestPath, L'\0');
  path.resize(GetModuleFileNameW(ThisModule(), path.data(), kLongestPath));
  return FromPath(path);
}

std::string UserDataRoot() { return KnownFolder(CSIDL_LOCAL_APPDATA); }
std::string SharedDataRoot() { return KnownFolder(CSIDL_COMMON_APPDATA); }

bool UserSpeaksJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

bool OpenDocument(const std::string& pathOrAddress, WindowHandle owner) {
  constexpr INT_PTR kLastError = 32;
  const bool isAddress = pathOrAddress.find("://") != std::string::npos;
  const std::wstring target = isAddress ? ToWide(pathOrAddress) : ToNativePath(pathOrAddress);
  const HINSTANCE result = ShellExecuteW(static_cast<HWND>(owner), L"open", target.c_str(), L"", L"", SW_SHOW);
  return reinterpret_cast<INT_PTR>(result) > kLastError;
}

}  // namespace qvl::platform
