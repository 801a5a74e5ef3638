#include "platform/ui_lock.h"

#include <mutex>

namespace qvl::platform {
namespace {

std::recursive_mutex mutex;
int depth = 0;  // Of the thread that holds the mutex.

void Acquire() {
  mutex.lock();
  ++depth;
}

void Release() {
  --depth;
  mutex.unlock();
}

}  // namespace

UiLock::UiLock() { Acquire(); }

UiLock::~UiLock() { Release(); }

UiUnlock::UiUnlock() : depth_(0) {
  // If the mutex is this thread's, or nobody's, the depth beyond this attempt is how often the thread holds it.
  if (!mutex.try_lock()) return;
  depth_ = depth;
  for (int level = 0; level < depth_; ++level) Release();
  mutex.unlock();
}

UiUnlock::~UiUnlock() {
  for (int level = 0; level < depth_; ++level) Acquire();
}

}  // namespace qvl::platform
