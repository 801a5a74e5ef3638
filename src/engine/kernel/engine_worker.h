// The engine's long jobs, run in step with rendering.
//
// The worker's passes run on a stack of their own, on the audio thread, and take turns with rendering: a pass runs
// only at the pickup point before a block, and a job that needs time to pass hands the turn back for exactly one
// block. What the engine plays therefore depends on the events alone, never on the system's scheduler or on the speed
// of rendering; and no second thread has to wake, or wait for a processor, before a block can be made.
//
// A long job, such as a patch change, also hands the turn back whenever it has done a turn's share of work. The work
// is counted, never timed, so where a job is split depends on the events alone as well.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/kernel/coroutine.h"
#include "engine/kernel/task_scheduler.h"

namespace qvl {

// The flags of the MIDI receive task, which is the only one that the worker signals.
namespace wake {
constexpr uint32_t kMidiInput = 0x02;
constexpr uint32_t kMidiMode = 0x08;
constexpr uint32_t kAutomation = 0x40;
constexpr uint32_t kClockTick = 0x80;
constexpr uint32_t kLastPass = 0xFE;
}  // namespace wake

class CEngineWorker {
 public:
  // Clock ticks that wait for a suspended pass: two bars of 4/4. A tick can itself wait for blocks, so at an absurd
  // tempo the backlog would otherwise grow for ever.
  static constexpr int kMaxPendingTicks = 192;

  explicit CEngineWorker(TaskScheduler& scheduler) : scheduler_(scheduler) {}
  ~CEngineWorker() { Stop(); }

  void Start();

  // Lets a suspended pass finish and makes one last pass, on the calling thread. No block may be rendering.
  void Stop();

  // Records work for the next pickup point. Every clock tick is delivered, in a pass of its own. Any thread.
  void Post(uint32_t bits);

  // The pickup point. Resumes a suspended pass, runs what was posted, and returns when the worker is idle or has
  // yielded. Audio thread, without the domain lock.
  //
  // Where `takeLoneTicks` is set and nothing but clock ticks waits, no pass runs: this returns their number, and the
  // caller runs them, under the domain lock, just as their passes would have. Otherwise it returns 0.
  int WaitForFlagPickup(bool takeLoneTicks = false);

  // Suspends the calling pass while one block is rendered. False means that no block will come, because the engine is
  // stopping or the caller is not in a pass: a loop that waits for rendering must then give up.
  [[nodiscard]] bool Yield();

  // Counts work done in a pass, weighed in parameter writes of about 50 ns each; once a turn's share is spent, the pass
  // hands the turn back for one block. Call it only where a block may be rendered. Outside a pass it only counts.
  void Spend(int units);

  // Counts work done where the turn cannot be handed back, such as in the middle of a walk over the voices. The next
  // Spend hands it back if the turn's share is spent.
  void Charge(int units) { spent_ += units; }

  // Held by every pass and every block.
  std::mutex& domainLock() { return domainLock_; }

 private:
  // The deepest pass yet seen took under 8 KiB: this leaves a wide margin.
  static constexpr size_t kStackSize = 256 * 1024;
  // A pass's share of one block of 32 samples, whose period is 726 microseconds: about a tenth of it.
  static constexpr int kWorkPerTurn = 1800;

  void Run();
  uint32_t TakeWork();
  bool Running();

  TaskScheduler& scheduler_;
  std::mutex domainLock_;
  std::optional<Coroutine> passes_;
  int spent_ = 0;  // In this turn. Only the passes' thread touches it.

  std::mutex signalMutex_;      // Guards everything below.
  std::thread::id passThread_;  // The thread that runs the passes, while they run.
  uint32_t wakeBits_ = 0;
  int pendingTicks_ = 0;
  bool running_ = false;
  bool suspended_ = false;
};

}  // namespace qvl
