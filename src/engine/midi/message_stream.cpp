/*
 * Queues messages within a word budget, signals the owning task and hands them on in order.
 */
#include "engine/midi/message_stream.h"

namespace qvl {
namespace {

int WordsOf(const MdwMessage& message) { return message.word.HasPayload() ? 2 : 1; }

}  // namespace

void CMDWRxStm::Put(const MdwMessage& message, uint32_t flags) {
  if (words_ + WordsOf(message) > kCapacityWords) return;
  if (message.word.status == status::kSysEx && !scheduler_.CanRun(owner_)) return;
  // Each message counts at least one word, so the budget also keeps this ring from overwriting its
  // oldest entry.
  ring_.push_back(message);
  words_ += WordsOf(message);
  scheduler_.SignalTask(owner_, flags);
}

void CMDWRxStm::Drain() {
  while (!ring_.empty()) {
    const MdwMessage message = ring_.front();
    ring_.pop_front();
    words_ -= WordsOf(message);
    Receive(message);
  }
}

}  // namespace qvl
