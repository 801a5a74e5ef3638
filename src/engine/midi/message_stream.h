// A task's mailbox: anyone puts messages in, and the task's body drains them. Domain lock held.
#pragma once

#include <boost/circular_buffer.hpp>
#include <cstdint>

#include "engine/kernel/task_scheduler.h"
#include "engine/kernel/touched_memory.h"
#include "engine/midi/message.h"

namespace qvl {

class CMDWRxStm {
 public:
  // A message with a payload takes two words.
  static constexpr int kCapacityWords = 1023;

  CMDWRxStm(TaskScheduler& scheduler, Task owner) : scheduler_(scheduler), owner_(owner) {}

  // Queues the message and signals the owner with the flags. The owner runs on the caller's own thread, so there is
  // nothing to wait for: a message that does not fit is dropped whole, as is a system-exclusive message that the owner
  // cannot take before its record is reused.
  void Put(const MdwMessage& message, uint32_t flags);

  // Hands every message to Receive, including those put meanwhile.
  void Drain();

 protected:
  ~CMDWRxStm() = default;

  virtual void Receive(const MdwMessage& message) = 0;

 private:
  TaskScheduler& scheduler_;
  Task owner_;
  boost::circular_buffer<MdwMessage> ring_ = TouchedRing<MdwMessage>(kCapacityWords);
  int words_ = 0;
};

}  // namespace qvl
