/*
 * Holds a system mutex named after the folder from construction to destruction, so that processes
 * that spell the path alike take turns; if no mutex can be made, the destructor does nothing.
 */
#include "platform/folder_lock.h"

#include <windows.h>

#include <algorithm>

namespace qvl::platform {

FolderLock::FolderLock(const Path& folder) {
  std::wstring name = folder.native();
  std::ranges::replace(name, L'\\', L'/');  // A mutex's name may hold no backslash.
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex) WaitForSingleObject(mutex, kLongestWaitMilliseconds);
  handle_ = reinterpret_cast<intptr_t>(mutex);
}

FolderLock::~FolderLock() {
  const auto mutex = reinterpret_cast<HANDLE>(handle_);
  if (!mutex) return;
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace qvl::platform
