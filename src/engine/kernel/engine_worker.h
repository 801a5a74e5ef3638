// The thread that runs the engine's long jobs, in step with rendering.
//
// The worker and the audio thread take turns. The worker runs only while the audio thread waits at the pickup point
// before a block, and a job that needs time to pass hands the turn back for exactly one block. What the engine plays
// therefore depends on the events alone, never on the system's scheduler or on the speed of rendering.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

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

  // Lets a suspended pass finish, makes one last pass and joins the thread. No block may be rendering.
  void Stop();

  // Records work for the next pickup point. Every clock tick is delivered, in a pass of its own. Any thread.
  void Post(uint32_t bits);

  // The pickup point. Resumes a suspended pass, runs what was posted, and returns when the worker is idle or has
  // yielded. Audio thread, without the domain lock.
  //
  // Waking the worker costs more than a tick's own work. So where `takeLoneTicks` is set and nothing but clock ticks
  // waits, the worker stays asleep: this returns their number, and the caller runs them, under the domain lock, just
  // as their passes would have. Otherwise it returns 0.
  int WaitForFlagPickup(bool takeLoneTicks = false);

  // Suspends the calling pass while one block is rendered. False means that no block will come, because the engine is
  // stopping or the caller is not on the worker: a loop that waits for rendering must then give up.
  [[nodiscard]] bool Yield();

  // Held by every pass and every block.
  std::mutex& domainLock() { return domainLock_; }

 private:
  void Run();
  uint32_t TakeWork();

  TaskScheduler& scheduler_;
  std::mutex domainLock_;
  std::thread thread_;

  std::mutex signalMutex_;  // Guards everything below.
  std::condition_variable signal_;
  std::thread::id workerId_;
  uint32_t wakeBits_ = 0;
  int pendingTicks_ = 0;
  bool running_ = false;
  bool workersTurn_ = false;
  bool suspended_ = false;
};

}  // namespace qvl
