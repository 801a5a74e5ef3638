#include "platform/thread_mark.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace qvl::platform {

// A task id names one running thread of this process at a time, whatever the C library reuses of its own.
ThreadMark::ThreadMark() : id_(static_cast<uint32_t>(gettid())) {}

ThreadMark::~ThreadMark() = default;

bool ThreadMark::IsCallingThread() const { return id_ == static_cast<uint32_t>(gettid()); }

// Signal 0 is only checked, not sent. A thread that has ended but is not yet gone counts as running a moment longer.
bool ThreadMark::HasEnded() const { return tgkill(getpid(), static_cast<pid_t>(id_), 0) != 0 && errno == ESRCH; }

}  // namespace qvl::platform
