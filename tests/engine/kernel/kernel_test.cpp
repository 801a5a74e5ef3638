/*
 * Exercises how engine work is scheduled: flagged tasks that nest and repeat, child clients that
 * run until no steps remain, timers counted in blocks, and a worker thread that runs between audio
 * blocks. Most tests log what ran and compare the order. In the worker tests flags are posted
 * first, WaitForFlagPickup then lets the worker run, and a pass that calls Yield goes on at a
 * later pickup.
 */
#include "engine/kernel/kernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qvl {
namespace {

using Log = std::vector<std::string>;

struct Body final : TaskBody {
  // The scheduler is handed this object itself, so it must stay alive and in place for as long as
  // its task can run.
  Body(TaskScheduler& scheduler, Task task, std::function<void(uint32_t)> body) : run(std::move(body)) {
    scheduler.SetBody(task, *this);
  }
  void RunTask(uint32_t flags) override { run(flags); }

  std::function<void(uint32_t)> run;
};

TEST(TaskScheduler, NestsOtherTasksAndRescansFromTheLowest) {
  TaskScheduler scheduler;
  Log log;
  Body midi(scheduler, Task::kMidiReceive, [&](uint32_t flags) {
    log.push_back("midi " + std::to_string(flags));
    // The second run arrives with 6 and ends here; without this the task would signal itself
    // forever.
    if (flags != 1) return;
    // A task does not nest in itself. This 2 waits for the body to return, is joined by the 4 from
    // the sound task, and both arrive in one run as 2 | 4 = 6.
    scheduler.SignalTask(Task::kMidiReceive, 2);
    scheduler.SignalTask(Task::kSound, 1);
    log.push_back("midi ends");
  });
  Body sound(scheduler, Task::kSound, [&](uint32_t) {
    log.push_back("sound");
    scheduler.SignalTask(Task::kMidiReceive, 4);
  });
  Body effect(scheduler, Task::kEffect, [&](uint32_t flags) { log.push_back("effect " + std::to_string(flags)); });

  // Flags for a locked task are kept and merged, so the effect task later runs once with 8 | 16 =
  // 24.
  scheduler.SignalTask(Task::kEffect, 8);
  scheduler.SignalTask(Task::kEffect, 16);
  scheduler.SignalTask(Task::kMidiReceive, 1);
  EXPECT_TRUE(log.empty()) << "every task starts locked";

  scheduler.SetLockMask(TaskBit(Task::kEffect));
  scheduler.SignalTask(Task::kNone, 0);
  EXPECT_EQ(log, (Log{"midi 1", "sound", "midi ends", "midi 6"}));

  scheduler.SetLockMask(0);
  scheduler.SignalTask(Task::kNone, 0);
  EXPECT_EQ(log.back(), "effect 24");
}

TEST(ChildTasks, UnfinishedClientRunsAgainAtTheNextRequest) {
  struct Client final : CCHLDClient {
    Client(CCHLDServerBase& server, int count) : CCHLDClient(server), steps(count) {}
    // A nonzero result means unfinished and keeps the client queued; zero takes it out.
    uint16_t Run() override { return --steps; }
    int steps;
  };
  Kernel kernel;
  kernel.scheduler.SetLockMask(0);
  Client slow(kernel.children, 2);
  Client quick(kernel.children, 1);

  slow.Request();
  EXPECT_EQ(slow.steps, 1);
  quick.Request();
  EXPECT_EQ(slow.steps, 0);
  // Counting down from 0 would give -1, returned as 65535, and the client would count as
  // unfinished.
  quick.steps = 1;
  quick.Request();
  EXPECT_EQ(slow.steps, 0) << "a finished client has left the queue";
}

TEST(EngineTime, TimersFallInTheirBlocksAndKeepTheirRemainders) {
  EngineTime time;
  std::vector<int> twoMs, tenMs, countdown;
  time.SetEngineTimerCountdown(0);
  for (int block = 1; block <= 13782; ++block) {  // Just over ten seconds.
    const EngineTime::Due due = time.Advance();
    if (due.twoMs) twoMs.push_back(block);
    if (due.tenMs) tenMs.push_back(block);
    if (due.countdown) countdown.push_back(block);
  }
  // Ten seconds in 13782 blocks make a block about 0.726 ms, so 2 ms have passed in block 3 (2.18
  // ms) and 10 ms in block 14 (10.16 ms). If the excess were dropped each time, there would be
  // only 13782 / 3 = 4594 two-millisecond ticks instead of 5000.
  EXPECT_EQ(twoMs.front(), 3);
  EXPECT_EQ(tenMs.front(), 14);
  EXPECT_EQ(twoMs.size(), 5000u);
  EXPECT_EQ(tenMs.size(), 1000u);
  EXPECT_EQ(countdown, std::vector{2});
}

// The test's thread plays the audio thread, and counts its blocks.
class WorkerThread : public testing::Test {
 protected:
  WorkerThread() {
    kernel.scheduler.SetLockMask(0);
    kernel.worker.Start();
  }
  ~WorkerThread() override { kernel.worker.Stop(); }

  void Render(int count) {
    for (int i = 0; i < count; ++i) {
      kernel.worker.WaitForFlagPickup();
      // The count changes under the worker's domain lock because passes on the worker thread read
      // it through Note, which takes no lock itself.
      const std::lock_guard lock(kernel.worker.domainLock());
      ++blocks;
    }
  }
  void Note(const std::string& what) { log.push_back(what + " after " + std::to_string(blocks)); }

  Kernel kernel;
  int blocks = 0;
  Log log;
  std::function<void(uint32_t)> pass;
  // The last pass is kept from `pass`, which may be empty or may refer to locals of a test body
  // that has already returned when the destructor stops the worker.
  Body body{kernel.scheduler, Task::kMidiReceive, [this](uint32_t flags) {
              if (flags != wake::kLastPass) pass(flags);
            }};
};

TEST_F(WorkerThread, YieldLastsOneBlockAndLaterWorkFollowsBeforeTheNext) {
  pass = [&](uint32_t flags) {
    if (flags == wake::kMidiInput) return Note("midi");
    Note("start");
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(kernel.worker.Yield());
    Note("end");
  };
  kernel.worker.Post(wake::kAutomation);
  Render(1);
  // Posted while the first pass is suspended, so it has to wait for that pass to end, but it still
  // runs before block 3 is counted.
  kernel.worker.Post(wake::kMidiInput);
  EXPECT_FALSE(kernel.worker.Yield()) << "only the worker can yield";
  Render(2);
  EXPECT_EQ(log, (Log{"start after 0", "end after 2", "midi after 2"}));
}

TEST_F(WorkerThread, EveryClockTickIsDeliveredUpToTheBound) {
  int ticks = 0;
  pass = [&](uint32_t) {
    ++ticks;
    EXPECT_TRUE(kernel.worker.Yield());
  };
  for (const int posted : {5, 1000}) {
    ticks = 0;
    for (int i = 0; i < posted; ++i) kernel.worker.Post(wake::kClockTick);
    // Ticks are counted, not merged like other flags. Each pass yields once and is finished at the
    // following pickup, where the next one starts; the extra block finishes the last.
    Render(posted + 1);
    EXPECT_EQ(ticks, std::min(posted, CEngineWorker::kMaxPendingTicks));
  }
}

TEST_F(WorkerThread, LoneTicksAreLeftToTheCallerAndTicksBehindOtherWorkStayWithTheWorker) {
  std::vector<uint32_t> passes;
  pass = [&](uint32_t flags) {
    passes.push_back(flags);
    if (flags & wake::kAutomation) {
      EXPECT_TRUE(kernel.worker.Yield());
    }
  };
  const auto pickUp = [&](bool takeLoneTicks, std::initializer_list<uint32_t> posts) {
    for (const uint32_t bits : posts) kernel.worker.Post(bits);
    return kernel.worker.WaitForFlagPickup(takeLoneTicks);
  };
  // Two ticks with no other work are returned as a count and cause no pass, so `passes` has no
  // entry for them.
  EXPECT_EQ(pickUp(true, {wake::kClockTick, wake::kClockTick}), 2);
  EXPECT_EQ(pickUp(true, {}), 0);
  EXPECT_EQ(pickUp(false, {wake::kClockTick}), 0);
  // A tick posted together with other work is not returned; the worker gets both flags in one
  // pass.
  EXPECT_EQ(pickUp(true, {wake::kClockTick, wake::kMidiInput}), 0);
  EXPECT_EQ(pickUp(true, {wake::kAutomation}), 0);
  EXPECT_EQ(pickUp(true, {wake::kClockTick}), 0) << "a suspended pass is resumed, and the tick follows it";
  EXPECT_EQ(passes, (std::vector<uint32_t>{wake::kClockTick, wake::kMidiInput | wake::kClockTick, wake::kAutomation,
                                           wake::kClockTick}));
}

TEST_F(WorkerThread, StoppingEndsAnEndlessWait) {
  pass = [&](uint32_t) {
    while (kernel.worker.Yield()) {
    }
    Note("gave up");
  };
  kernel.worker.Post(wake::kAutomation);
  Render(3);
  // Stopping makes Yield return false, which ends the loop, and the log can be read right after
  // because the pass has ended by then. The fixture's destructor stops the worker a second time.
  kernel.worker.Stop();
  EXPECT_EQ(log, Log{"gave up after 3"});
}

}  // namespace
}  // namespace qvl
