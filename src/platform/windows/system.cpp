/*
 * Answers questions about processes, this module, the user's folders and language, and opens
 * documents through the shell. Nothing here throws on a failed system call: the result is then an
 * empty string, an empty optional, a zero or false. The version strings are read from the file
 * that OwnModulePath() names.
 */
#include "platform/system.h"

#include <windows.h>
// These need windows.h first.
#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>
#include <vector>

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

// A process that has ended still opens while anyone holds a handle to it, so whether it has ended is asked as well.
bool IsProcessRunning(uint32_t id) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  // Being refused access proves that the process exists, so it counts as running. With other
  // errors, such as an unknown id, it does not.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// In 100 ns since 1601: a process that started at that moment exactly is not met with.
std::optional<uint64_t> ProcessStart(uint32_t id) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
  // Zero stands for a process that exists but does not tell its start, an empty result for one
  // that is not running.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED ? std::optional<uint64_t>(0) : std::nullopt;
  FILETIME created{}, unused{};
  std::optional<uint64_t> start;
  if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
    start = GetProcessTimes(process, &created, &unused, &unused, &unused)
                ? uint64_t{created.dwHighDateTime} << 32 | created.dwLowDateTime
                : 0;
  }
  CloseHandle(process);
  return start;
}

std::string OwnModulePath() {
  constexpr DWORD kLongestPath = 32768;
  std::wstring path(kLongestPath, L'\0');
  // The call returns the length without the closing zero, or 0 on failure, so this cuts the buffer
  // to the path or to nothing.
  path.resize(GetModuleFileNameW(ThisModule(), path.data(), kLongestPath));
  return FromPath(path);
}

std::string OwnVersionString(std::string_view key) {
  const std::wstring file = ToNativePath(OwnModulePath());
  DWORD unused = 0;
  std::vector<std::byte> record(GetFileVersionInfoSizeW(file.c_str(), &unused));
  if (record.empty() || !GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(record.size()), record.data())) {
    return {};
  }
  // The texts stand under the first language and code page that the record lists.
  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* found = nullptr;
  UINT length = 0;
  // The pointers found here and below lead into `record`, which must therefore outlive them.
  if (!VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &found, &length) || length < sizeof(Translation)) {
    return {};
  }
  const auto [language, codePage] = *static_cast<const Translation*>(found);
  wchar_t block[40];
  // Language 0x0409 with code page 0x04B0 gives \StringFileInfo\040904B0\, since the block's name
  // needs four hex digits for each.
  swprintf(block, std::size(block), L"\\StringFileInfo\\%04X%04X\\", language, codePage);
  const std::wstring path = block + ToWide(key);
  if (!VerQueryValueW(record.data(), path.c_str(), &found, &length) || length == 0) return {};
  // The length counts the closing zero.
  const auto* text = static_cast<const wchar_t*>(found);
  return ToUtf8(std::wstring_view(text, wcsnlen(text, length)));
}

std::string UserDataRoot() { return KnownFolder(CSIDL_LOCAL_APPDATA); }
std::string SharedDataRoot() { return KnownFolder(CSIDL_COMMON_APPDATA); }

bool UserSpeaksJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

bool OpenDocument(const std::string& pathOrAddress, WindowHandle owner) {
  // ShellExecuteW() returns no real handle, but a number that is above 32 on success.
  constexpr INT_PTR kLastError = 32;
  // An address must keep its forward slashes, while a path gets backslashes.
  const bool isAddress = pathOrAddress.find("://") != std::string::npos;
  const std::wstring target = isAddress ? ToWide(pathOrAddress) : ToNativePath(pathOrAddress);
  const HINSTANCE result = ShellExecuteW(static_cast<HWND>(owner), L"open", target.c_str(), L"", L"", SW_SHOW);
  return reinterpret_cast<INT_PTR>(result) > kLastError;
}

}  // namespace qvl::platform
