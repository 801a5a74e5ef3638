/*
 * Posted work is turned into passes of the MIDI receive task, which run in a coroutine resumed at
 * the pickup point. Run holds the domain lock around a pass, and Yield lets go of it while the
 * pass is suspended. signalMutex_ is held only briefly and never across a Resume or Suspend.
 */
#include "engine/kernel/engine_worker.h"

#include <utility>

namespace qvl {

void CEngineWorker::Start() {
  const std::lock_guard lock(signalMutex_);
  passes_.emplace([](void* worker) noexcept { static_cast<CEngineWorker*>(worker)->Run(); }, this, kStackSize);
  running_ = true;
}

void CEngineWorker::Stop() {
  if (!passes_) return;
  {
    const std::lock_guard lock(signalMutex_);
    running_ = false;
    wakeBits_ |= wake::kLastPass;
    pendingTicks_ = 0;
    passThread_ = std::this_thread::get_id();
  }
  // Yield no longer suspends once running_ is false, so this single Resume takes the body to its
  // end before the coroutine is destroyed.
  passes_->Resume();
  passes_.reset();
}

void CEngineWorker::Post(uint32_t bits) {
  const std::lock_guard lock(signalMutex_);
  if ((bits & wake::kClockTick) && pendingTicks_ < kMaxPendingTicks) ++pendingTicks_;
  wakeBits_ |= bits & ~wake::kClockTick;
}

int CEngineWorker::WaitForFlagPickup(bool takeLoneTicks) {
  {
    const std::lock_guard lock(signalMutex_);
    if (!running_ || (wakeBits_ == 0 && pendingTicks_ == 0 && !suspended_)) return 0;
    if (takeLoneTicks && wakeBits_ == 0 && !suspended_) return std::exchange(pendingTicks_, 0);
    passThread_ = std::this_thread::get_id();
  }
  spent_ = 0;
  passes_->Resume();
  const std::lock_guard lock(signalMutex_);
  passThread_ = {};
  return 0;
}

bool CEngineWorker::Yield() {
  {
    const std::lock_guard lock(signalMutex_);
    if (!running_ || std::this_thread::get_id() != passThread_) return false;
    suspended_ = true;
  }
  // Rendering takes this same non-recursive mutex, so it must be free before the switch.
  domainLock_.unlock();
  passes_->Suspend();
  domainLock_.lock();
  const std::lock_guard lock(signalMutex_);
  suspended_ = false;
  return running_;
}

void CEngineWorker::Spend(int units) {
  spent_ += units;
  if (spent_ < kWorkPerTurn) return;
  spent_ = 0;
  static_cast<void>(Yield());
}

void CEngineWorker::Run() {
  while (true) {
    // Each call takes one tick: with kMidiInput and three ticks posted, the passes get 0x82, 0x80
    // and 0x80.
    while (const uint32_t flags = TakeWork()) {
      const std::lock_guard pass(domainLock_);
      scheduler_.SignalTask(Task::kMidiReceive, flags);
    }
    if (!Running()) return;
    passes_->Suspend();
  }
}

uint32_t CEngineWorker::TakeWork() {
  const std::lock_guard lock(signalMutex_);
  uint32_t flags = std::exchange(wakeBits_, 0);
  if (pendingTicks_ > 0) {
    --pendingTicks_;
    flags |= wake::kClockTick;
  }
  return flags;
}

bool CEngineWorker::Running() {
  const std::lock_guard lock(signalMutex_);
  return running_;
}

}  // namespace qvl
