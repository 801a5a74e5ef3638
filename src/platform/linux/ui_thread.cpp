/*
 * Serves timers and watched files on a worker thread, which starts with the first source and lets
 * go of the UI lock while it waits in poll. The one Loop is shared by all threads under that lock.
 * Writing to the worker's event file breaks the poll, so that changes are noticed. WaitOnUiLoop
 * runs the loop nested when called on the worker's thread, and elsewhere sleeps and tests again.
 * StopUiLoop ends the waits first, then the worker, and deletes the Loop if nothing uses it any
 * more.
 */
#include "platform/linux/ui_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui_lock.h"
#include "platform/ui_loop.h"

namespace qvl::platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kNoFile = -1;
constexpr Clock::time_point kNever = Clock::time_point::max();

// A timer or a watched file. Shared, because its callback may remove it.
struct Source {
  std::function<void()> callback;
  int file = kNoFile;
  Clock::time_point due = kNever;
  milliseconds period{0};  // Zero fires once.
  bool removed = false;
};

// The thread holds a reference of its own, so the event file stays open until the thread is done,
// even when detached.
struct Worker {
  ~Worker() { close(wakeFile); }

  int wakeFile = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  bool stopped = false;
  std::thread thread;
};

struct Loop {
  std::vector<std::shared_ptr<Source>> sources;
  std::shared_ptr<Worker> worker;
  std::vector<std::thread::id> waiters;
  // Each call to end the waits raises this, and a wait that began under an older number gives up.
  unsigned waitGeneration = 0;
  // While this is above zero, new waits end at once, so they cannot hold up the call that is
  // ending them.
  int enders = 0;
};

// Lives on the heap while it is in use, so that a process that exits with instances open destroys no running thread.
Loop* loop = nullptr;

Loop& GetLoop() { return loop ? *loop : *(loop = new Loop); }

void Sleep(int timeMilliseconds) {
  const UiUnlock unlock;
  std::this_thread::sleep_for(milliseconds(timeMilliseconds));
}

void WaitForWork(const Worker& worker) {
  // Gathered before the lock is released, since other threads may change the sources during the
  // poll.
  std::vector<pollfd> files{{worker.wakeFile, POLLIN, 0}};
  Clock::time_point due = kNever;
  for (const auto& source : loop->sources) {
    if (source->file != kNoFile) files.push_back({source->file, POLLIN, 0});
    due = std::min(due, source->due);
  }
  // Rounded up, or the poll would return just before a timer is due and the loop would spin. An
  // overdue timer gives zero.
  const auto wait = std::max(std::chrono::ceil<milliseconds>(due - Clock::now()), milliseconds(0));
  const UiUnlock unlock;
  poll(files.data(), files.size(), due == kNever ? -1 : static_cast<int>(wait.count()));
  eventfd_t ignored;
  // Resets the wake count; the file is non-blocking, so this returns at once if nobody woke the
  // loop.
  eventfd_read(worker.wakeFile, &ignored);
}

// Files come after timers, to deliver what the timers have asked of the X server.
void RunOnce(const Worker& worker) {
  WaitForWork(worker);
  // StopUiLoop may have run while the lock was free.
  if (worker.stopped) return;
  // Callbacks may add and remove sources. The copy keeps the iteration valid and each source alive
  // during its own callback; `removed` skips those taken out meanwhile.
  const auto sources = loop->sources;
  // With a period of 100 ms, a tick due at 1000 and served at 1010 is next due at 1100; served at
  // 1370, it is next due at 1420.
  for (const auto& timer : sources) {
    const Clock::time_point now = Clock::now();
    if (timer->removed || timer->due > now) continue;
    // Ticks that were missed are not made up for.
    timer->due = timer->period.count() == 0 ? kNever : std::max(timer->due + timer->period, now + timer->period / 2);
    // The new due time is already set, so a callback that runs the loop nested does not set off
    // its own timer again at once.
    timer->callback();
  }
  for (const auto& watch : sources) {
    if (!watch->removed && watch->file != kNoFile) watch->callback();
  }
}

std::shared_ptr<Source> Add(Source source) {
  auto added = GetLoop().sources.emplace_back(std::make_shared<Source>(std::move(source)));
  if (!loop->worker) {
    loop->worker = std::make_shared<Worker>();
    // The new thread first waits for the UI lock, which the caller holds, so `thread` is assigned
    // before the loop runs.
    loop->worker->thread = std::thread([worker = loop->worker] {
      const UiLock lock;
      while (!worker->stopped) RunOnce(*worker);
    });
  }
  WakeUiThread();
  return added;
}

template <typename Predicate>
void RemoveIf(Predicate matches) {
  // The assignment marks the source as it is erased, for a RunOnce that still has it in its copy.
  std::erase_if(GetLoop().sources, [&](const auto& source) { return source->removed = matches(*source); });
}

class LoopTimer final : public UiTimer {
 public:
  explicit LoopTimer(Source source) : source_(Add(std::move(source))) {}
  ~LoopTimer() override {
    RemoveIf([this](const Source& source) { return &source == source_.get(); });
  }

 private:
  std::shared_ptr<Source> source_;
};

}  // namespace

std::unique_ptr<UiTimer> UiTimer::Start(int delay, bool periodic, std::function<void()> tick) {
  // At least 1 ms, because a period of zero would make a periodic timer fire once.
  const milliseconds time(std::max(delay, 1));
  return std::make_unique<LoopTimer>(
      Source{.callback = std::move(tick), .due = Clock::now() + time, .period = periodic ? time : milliseconds(0)});
}

void StopUiLoop() {
  EndUiLoopWaits();
  WakeUiThread();
  if (const auto worker = std::exchange(GetLoop().worker, nullptr)) {
    worker->stopped = true;
    // The worker needs the lock to finish, so joining with it held would never end. A thread
    // cannot join itself; when called from a callback, it is detached and leaves its loop later.
    const UiUnlock unlock;
    worker->thread.get_id() == std::this_thread::get_id() ? worker->thread.detach() : worker->thread.join();
  }
  // Looked at afresh, since other threads may have used the loop while the lock was free.
  if (loop && !loop->worker && loop->sources.empty() && loop->waiters.empty()) delete std::exchange(loop, nullptr);
}

void WatchFile(int file, std::function<void()> serve) { Add({.callback = std::move(serve), .file = file}); }

void UnwatchFile(int file) {
  RemoveIf([file](const Source& source) { return source.file == file; });
  WakeUiThread();
}

void WakeUiThread() {
  if (loop && loop->worker) eventfd_write(loop->worker->wakeFile, 1);
}

void WaitOnUiLoop(const std::function<bool()>& done) {
  constexpr int kPollMilliseconds = 10;
  const std::thread::id self = std::this_thread::get_id();
  const unsigned generation = GetLoop().waitGeneration;
  // This reference keeps the worker alive if a callback stops the loop during the wait.
  const std::shared_ptr<Worker> worker = loop->worker;
  const bool isLoopThread = worker && worker->thread.get_id() == self;
  loop->waiters.push_back(self);
  WakeUiThread();
  while (generation == loop->waitGeneration && loop->enders == 0 && !done()) {
    isLoopThread ? RunOnce(*worker) : Sleep(kPollMilliseconds);
  }
  // A thread that waits in nested calls is listed once for each, so only one entry goes. Until
  // then, the entry keeps StopUiLoop from deleting the loop.
  loop->waiters.erase(std::ranges::find(loop->waiters, self));
}

void EndUiLoopWaits() {
  if (!loop) return;
  ++loop->waitGeneration;
  ++loop->enders;
  WakeUiThread();
  // The caller's own waits lie beneath it on the stack and can end only after it returns, so it
  // must not wait for them.
  const auto isAnother = [](std::thread::id waiter) { return waiter != std::this_thread::get_id(); };
  while (std::ranges::any_of(loop->waiters, isAnother)) Sleep(1);
  --loop->enders;
}

}  // namespace qvl::platform
