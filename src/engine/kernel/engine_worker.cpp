#include "engine/kernel/engine_worker.h"

#include <utility>

namespace qvl {

void CEngineWorker::Start() {
  const std::lock_guard lock(signalMutex_);
  thread_ = std::thread([this] { Run(); });
  workerId_ = thread_.get_id();
  running_ = true;
}

void CEngineWorker::Stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(signalMutex_);
    running_ = false;
    wakeBits_ |= wake::kLastPass;
    pendingTicks_ = 0;
    workersTurn_ = true;
  }
  signal_.notify_all();
  thread_.join();
}

void CEngineWorker::Post(uint32_t bits) {
  const std::lock_guard lock(signalMutex_);
  if ((bits & wake::kClockTick) && pendingTicks_ < kMaxPendingTicks) ++pendingTicks_;
  wakeBits_ |= bits & ~wake::kClockTick;
}

int CEngineWorker::WaitForFlagPickup(bool takeLoneTicks) {
  std::unique_lock lock(signalMutex_);
  if (!running_ || (wakeBits_ == 0 && pendingTicks_ == 0 && !suspended_)) return 0;
  if (takeLoneTicks && wakeBits_ == 0 && !suspended_) return std::exchange(pendingTicks_, 0);
  workersTurn_ = true;
  signal_.notify_all();
  signal_.wait(lock, [this] { return !workersTurn_; });
  return 0;
}

bool CEngineWorker::Yield() {
  std::unique_lock lock(signalMutex_);
  if (!running_ || std::this_thread::get_id() != workerId_) return false;
  domainLock_.unlock();
  suspended_ = true;
  workersTurn_ = false;
  signal_.notify_all();
  signal_.wait(lock, [this] { return workersTurn_; });
  suspended_ = false;
  const bool rendered = running_;
  lock.unlock();
  domainLock_.lock();
  return rendered;
}

void CEngineWorker::Run() {
  std::unique_lock lock(signalMutex_);
  while (true) {
    signal_.wait(lock, [this] { return workersTurn_; });
    while (const uint32_t flags = TakeWork()) {
      lock.unlock();
      {
        const std::lock_guard pass(domainLock_);
        scheduler_.SignalTask(Task::kMidiReceive, flags);
      }
      lock.lock();
    }
    if (!running_) return;
    workersTurn_ = false;
    signal_.notify_all();
  }
}

uint32_t CEngineWorker::TakeWork() {
  uint32_t flags = std::exchange(wakeBits_, 0);
  if (pendingTicks_ > 0) {
    --pendingTicks_;
    flags |= wake::kClockTick;
  }
  return flags;
}

}  // namespace qvl
