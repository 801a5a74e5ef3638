#include "platform/thread_mark.h"

#include <windows.h>

namespace qvl::platform {
namespace {

HANDLE HandleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

// The handle keeps the thread's id from passing to another thread while the mark lives, and is signalled when the
// thread ends. Without one, which only running out of handles leaves, the mark keeps to the id and never ends.
ThreadMark::ThreadMark() : id_(GetCurrentThreadId()) {
  HANDLE handle = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &handle, SYNCHRONIZE, FALSE, 0)) {
    handle_ = reinterpret_cast<intptr_t>(handle);
  }
}

ThreadMark::~ThreadMark() {
  if (handle_) CloseHandle(HandleOf(handle_));
}

bool ThreadMark::IsCallingThread() const { return id_ == GetCurrentThreadId(); }

bool ThreadMark::HasEnded() const { return handle_ && WaitForSingleObject(HandleOf(handle_), 0) == WAIT_OBJECT_0; }

}  // namespace qvl::platform
