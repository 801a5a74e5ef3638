#include "platform/file_system.h"

#include <windows.h>
// These need windows.h first.
#include <aclapi.h>

#include <algorithm>
#include <chrono>

#include "platform/windows/wide_text.h"

namespace qvl::platform {
namespace {

int renameRefusal = 0;

std::wstring Native(Path path) { return path.make_preferred().native(); }

bool HasAttribute(const Path& path, DWORD attribute) {
  const DWORD attributes = GetFileAttributesW(Native(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute) != 0;
}

// What a rename answers while another program holds its file, or the file that it would replace, without letting it be
// deleted, and which passes when the program lets go. Access is also denied while a file that is being deleted is still
// open; where the target is read-only or a folder, it is denied for good.
bool IsHoldAnswer(DWORD error, const std::wstring& target) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ||
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// Tries `rename`, which gives a system error code, until it answers other than a hold does or the wait runs out. The
// pauses double from 5 ms to 250 ms, so a short hold costs little and a long one few tries.
template <typename Rename>
RenameResult WaitOutHolds(const std::wstring& target, HoldWait& wait, const Rename& rename) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  constexpr milliseconds kFirstPause{5}, kLongestPause{250};
  const Clock::time_point start = Clock::now(), end = start + std::min(HoldWait::kPerFile, wait.Left());
  RenameResult result = RenameResult::kHeld;
  bool waited = false;
  for (milliseconds pause = kFirstPause; result == RenameResult::kHeld; pause = std::min(pause * 2, kLongestPause)) {
    const DWORD error = rename();
    const Clock::time_point now = Clock::now();
    if (error == ERROR_SUCCESS) {
      result = RenameResult::kRenamed;
    } else if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      result = RenameResult::kNameTaken;
    } else if (!IsHoldAnswer(error, target)) {
      result = RenameResult::kFailed;
    } else if (now >= end) {
      break;
    } else {
      Sleep(static_cast<DWORD>(std::chrono::ceil<milliseconds>(std::min<Clock::duration>(pause, end - now)).count()));
      waited = true;
    }
  }
  // Only what holds cost: a rename that goes through at once may still take a while to reach the disk.
  if (waited) wait.Spend(std::chrono::duration_cast<milliseconds>(Clock::now() - start));
  return result;
}

}  // namespace

bool WriteFileDurably(const Path& path, std::string_view content) {
  const std::wstring name = Native(path);
  DeleteFileW(name.c_str());
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                        written == content.size() && FlushFileBuffers(file);
  return CloseHandle(file) && complete;
}

RenameResult RenameOverTarget(const Path& from, const Path& to, HoldWait& wait) {
  const std::wstring source = Native(from), target = Native(to);
  const RenameResult result = WaitOutHolds(target, wait, [&] {
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? ERROR_SUCCESS
               : GetLastError();
  });
  return result == RenameResult::kNameTaken ? RenameResult::kFailed : result;
}

RenameResult RenameUnlessTargetExists(const Path& from, const Path& to, HoldWait& wait) {
  const std::wstring source = Native(from), target = Native(to);
  return WaitOutHolds(target, wait, [&] {
    if (renameRefusal != 0) return static_cast<DWORD>(renameRefusal);
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ? ERROR_SUCCESS : GetLastError();
  });
}

void RefuseRenamesWith(int error) { renameRefusal = error; }

bool IsHidden(const Path& path) { return HasAttribute(path, FILE_ATTRIBUTE_HIDDEN); }

bool IsSameFileName(std::string_view a, std::string_view b) {
  const std::wstring wideA = ToWide(a), wideB = ToWide(b);
  return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                              static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

// Without the prefix for long paths, which the library does not use, the whole path and its end fit MAX_PATH.
bool IsPathLengthAllowed(const Path& path) {
  constexpr size_t kLongestName = 255;
  return Native(path).size() < MAX_PATH &&
         std::ranges::all_of(path, [](const Path& name) { return name.native().size() <= kLongestName; });
}

bool IsLink(const Path& path) { return HasAttribute(path, FILE_ATTRIBUTE_REPARSE_POINT); }

std::optional<Path> LinkTarget(const Path& link) {
  const HANDLE entry = CreateFileW(Native(link).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring target(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(entry, target.data(), static_cast<DWORD>(target.size()), VOLUME_NAME_DOS);
  if (length >= target.size()) {
    target.resize(length);
    length = GetFinalPathNameByHandleW(entry, target.data(), static_cast<DWORD>(target.size()), VOLUME_NAME_DOS);
  }
  CloseHandle(entry);
  if (length == 0 || length >= target.size()) return std::nullopt;
  target.resize(length);
  // The system answers with the prefix for long paths, which the library does not use.
  constexpr std::wstring_view kLongPrefix = L"\\\\?\\", kLongSharePrefix = L"\\\\?\\UNC\\";
  if (target.starts_with(kLongSharePrefix))
    target.replace(0, kLongSharePrefix.size(), L"\\\\");
  else if (target.starts_with(kLongPrefix))
    target.erase(0, kLongPrefix.size());
  return Path(target);
}

bool ShareFolder(const Path& folder) {
  alignas(SID) BYTE everyone[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof everyone;
  if (IsLink(folder) || !CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size)) return false;

  EXPLICIT_ACCESSW entry{};
  entry.grfAccessPermissions = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL;
  entry.grfAccessMode = SET_ACCESS;
  entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  entry.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone);
  PACL list = nullptr;
  if (SetEntriesInAclW(1, &entry, nullptr, &list) != ERROR_SUCCESS) return false;
  const DWORD result = SetNamedSecurityInfoW(Native(folder).data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                             nullptr, list, nullptr);
  LocalFree(list);
  return result == ERROR_SUCCESS;
}

std::optional<DriveSpace> QueryDrive(const Path& folder) {
  const std::wstring name = Native(folder / "");
  ULARGE_INTEGER available, total;
  if (!GetDiskFreeSpaceExW(name.c_str(), &available, &total, nullptr)) return std::nullopt;

  constexpr uint64_t kUsualCluster = 4096;
  wchar_t root[MAX_PATH];
  DWORD sectors = 0, sectorBytes = 0, unused = 0;
  const bool known = GetVolumePathNameW(name.c_str(), root, MAX_PATH) &&
                     GetDiskFreeSpaceW(root, &sectors, &sectorBytes, &unused, &unused);
  return DriveSpace{total.QuadPart, available.QuadPart, known ? uint64_t{sectors} * sectorBytes : kUsualCluster};
}

}  // namespace qvl::platform
