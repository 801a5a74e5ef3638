// The engine's MIDI input port. One thread feeds it bytes without the domain lock, and the MIDI receive task reads
// whole messages. Feeding never waits: words that do not fit the ring keep their order in a backlog.
//
// A panic passes over the note-ons of its channel that wait ahead of it, in the backlog or the ring, which it would end
// at once: once every voice sounds, the engine starts only a few hundred notes a second, so behind a flood the panic
// would otherwise be heard seconds late. All sound off passes over every one of them, since it would leave nothing of
// them. All notes off passes over them only behind a run of more note-ons than there are voices (128), counted from the
// last time that none of its channel's waited, those already taken included. So a few notes just ahead of it start and
// play with their release, as a note-off in its place would let them, but the rest of a flood that has begun to start
// does not. The pedals make no difference, since all notes off lets them up before it releases the keys.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/circular_buffer.hpp>
#include <boost/lockfree/spsc_queue.hpp>
#include <cstdint>
#include <optional>

#include "engine/kernel/engine_worker.h"
#include "engine/kernel/touched_memory.h"
#include "engine/midi/message.h"

namespace qvl {

namespace port_event {
constexpr uint8_t kOverflow = 0x02;
constexpr uint8_t kModeChange = 0x04;
}  // namespace port_event

class CMidiIn {
 public:
  // Also the most that the receive task takes in a turn: the words that had entered the ring when its pass began.
  static constexpr size_t kRingWords = 1023;
  static constexpr size_t kBacklogWords = 65536;

  explicit CMidiIn(CEngineWorker& worker) : worker_(worker) {}

  // The feeding thread. Real-time bytes are ignored, since the engine's clock comes from the host.
  void ParseByte(uint8_t byte);
  // Moves waiting words into the ring; called before every pickup point.
  void AdmitBacklog();
  // Where the ring will stand once everything fed so far has entered it: a mark for what comes later. On the feeding
  // thread, as is Admitted().
  uint64_t Fed() const { return Mark() + backlog_.size(); }
  bool Admitted() const { return backlog_.empty(); }

  // The reader. A mark stands for all that has entered the ring so far, and ReadWord goes no further than its mark.
  // A system-exclusive message that fills its record is dropped.
  uint64_t Mark() const { return written_.load(std::memory_order_acquire); }
  std::optional<MdwMessage> ReadWord(uint64_t mark);

 private:
  // A message word, or four bytes of a system-exclusive message.
  using RawWord = std::array<uint8_t, 4>;

  bool BeginMessage(uint8_t statusByte);
  // Marks the place of a panic whose channel's note-ons ahead of it are to be passed over.
  void MarkPanic(RawWord word);
  // Of a channel's note-ons, on the feeding thread: those fed and not dropped by an overflow, and those of them that
  // the reader has yet to take.
  uint64_t NoteOnsFed(int channel) const { return backlogNoteOns_[channel] + admittedNoteOns_[channel]; }
  uint64_t NoteOnsWaiting(int channel) const {
    const uint64_t gone = std::max(takenNoteOns_[channel].load(std::memory_order_acquire), discardedNoteOns_[channel]);
    return NoteOnsFed(channel) - gone;
  }
  bool PushWord(RawWord word);
  bool Gather(RawWord word);

  CEngineWorker& worker_;

  // The feeder's.
  RawWord word_{};
  int count_ = 0;
  int expected_ = 0;
  uint8_t runningStatus_ = 0;
  boost::circular_buffer<RawWord> backlog_ = TouchedRing<RawWord>(kBacklogWords);
  // Of each channel: the note-ons in the backlog, those that have entered the ring since the port was made, those of
  // them that the reader throws away after an overflow, and the count fed when the latest run of them began.
  std::array<uint64_t, kMidiChannelCount> backlogNoteOns_{}, admittedNoteOns_{}, discardedNoteOns_{}, runStart_{};

  boost::lockfree::spsc_queue<RawWord, boost::lockfree::capacity<kRingWords>> ring_;
  std::atomic<uint64_t> written_ = 0;
  std::atomic<uint64_t> discardBefore_ = 0;  // After an overflow, the reader throws away the words up to here.
  // Of each channel: the note-ons up to here are passed, and how many of admittedNoteOns_ the reader has taken.
  std::array<std::atomic<uint64_t>, kMidiChannelCount> silencedBefore_{}, takenNoteOns_{};

  // The reader's.
  uint64_t read_ = 0;
  bool gathering_ = false;
  SysExRecord record_;
};

}  // namespace qvl
