/*
 * Bytes are parsed into four-byte words, which pass through a backlog and a lock-free ring to the
 * reader, which gathers system-exclusive chunks into one record. The feeding thread owns the
 * parser and the backlog; the two sides share only the ring and atomic counters. Overflows and
 * panics work by position: the feeder publishes a word count, and ReadWord drops the words, or the
 * channel's note-ons, that lie before it.
 */
#include "engine/midi/midi_in.h"

#include "engine/midi/status_class.h"
#include "engine/parts/timbre_state.h"
#include "engine/voice/common/units.h"

namespace qvl {
namespace {

// Inside the ring a port event has an undefined MIDI status, which no system-exclusive data can be mistaken for.
constexpr uint8_t kRingPortEvent = 0xFD;

// The data of a system-exclusive message are below 0x80, so no word of one starts with a channel status.
uint8_t Kind(const std::array<uint8_t, 4>& word) { return word[0] & 0xF0; }
int Channel(const std::array<uint8_t, 4>& word) { return word[0] & 0x0F; }
// A note-on of velocity 0 is a note-off, which no panic passes over.
bool IsNoteOn(const std::array<uint8_t, 4>& word) { return Kind(word) == status::kNoteOn && word[2] != 0; }

}  // namespace

void CMidiIn::ParseByte(uint8_t byte) {
  if (IsRealtimeStatus(byte)) return;
  if (IsStatusByte(byte) ? !BeginMessage(byte) : runningStatus_ == 0) return;

  word_[count_++] = byte;
  if (count_ < expected_ || !PushWord(word_)) return;

  // After a channel message the status stays in word_[0], so 90 3C 40 3E 40 gives two note-ons; a
  // system-exclusive chunk starts over at byte 0.
  count_ = runningStatus_ == status::kSysExStart ? 0 : 1;
  if (runningStatus_ > status::kSysExStart) runningStatus_ = 0;
}

// False when the status starts no message.
bool CMidiIn::BeginMessage(uint8_t statusByte) {
  if (runningStatus_ == status::kSysExStart) {
    // Any status ends a system-exclusive message.
    word_[count_] = status::kSysExEnd;
    // At most three data bytes wait here, since a full word is pushed at once, so the F7h has
    // room; Gather stops at it, whatever follows.
    if (!PushWord(word_)) return false;
  }
  word_ = {0, 0, 0, kMidiInPort};
  count_ = 0;
  if (statusByte == status::kSysExStart) {
    if (!PushWord({status::kSysEx, 0, 0, kMidiInPort})) return false;
    expected_ = static_cast<int>(word_.size());
  } else {
    expected_ = MessageLength(statusByte);
  }
  runningStatus_ = expected_ > 0 ? statusByte : 0;
  return expected_ > 0;
}

bool CMidiIn::PushWord(RawWord word) {
  const bool overflow = backlog_.full();
  if (overflow) {
    // With written_ at 5000, the reader skips words 0 to 4999 and takes the overflow event, which
    // enters as word 5000.
    discardBefore_.store(written_.load(std::memory_order_relaxed), std::memory_order_release);
    backlog_.clear();
    backlogNoteOns_.fill(0);
    discardedNoteOns_ = runStart_ = admittedNoteOns_;
    runningStatus_ = 0;
    word = {kRingPortEvent, port_event::kOverflow, 0, kMidiInPort};
  }
  // Must precede the push, so that Fed() is the panic's own position.
  MarkPanic(word);
  backlog_.push_back(word);
  if (IsNoteOn(word)) {
    const int channel = Channel(word);
    if (NoteOnsWaiting(channel) == 0) runStart_[channel] = NoteOnsFed(channel);
    ++backlogNoteOns_[channel];
  }
  AdmitBacklog();
  return !overflow;
}

void CMidiIn::MarkPanic(RawWord word) {
  const uint8_t controller = word[1], value = word[2];
  if (Kind(word) != status::kControlChange || value != 0) return;
  const int channel = Channel(word);
  const bool passes = controller == cc::kAllSoundOff ||
                      (controller == cc::kAllNotesOff && NoteOnsFed(channel) - runStart_[channel] > voice::kVoiceCount);
  if (passes) silencedBefore_[channel].store(Fed(), std::memory_order_release);
}

void CMidiIn::AdmitBacklog() {
  uint64_t admitted = 0;
  for (; !backlog_.empty() && ring_.push(backlog_.front()); ++admitted) {
    if (IsNoteOn(backlog_.front())) {
      const int channel = Channel(backlog_.front());
      --backlogNoteOns_[channel];
      ++admittedNoteOns_[channel];
    }
    backlog_.pop_front();
  }
  if (admitted == 0) return;
  // Raised only after the pushes, so a mark never counts a word that is not yet in the ring.
  written_.fetch_add(admitted, std::memory_order_release);
  worker_.Post(wake::kMidiInput);
}

std::optional<MdwMessage> CMidiIn::ReadWord(uint64_t mark) {
  RawWord word;
  while (read_ < mark && ring_.pop(word)) {
    if (IsNoteOn(word)) {
      std::atomic<uint64_t>& taken = takenNoteOns_[Channel(word)];
      taken.store(taken.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    if (read_++ < discardBefore_.load(std::memory_order_acquire)) continue;
    if (word[0] == kRingPortEvent) {
      gathering_ = false;
      return MdwMessage{{status::kPortEvent, word[1], 0, word[3]}};
    }
    if (gathering_) {
      if (Gather(word)) return MdwMessage{{status::kSysEx, 0, 0, kMidiInPort}, &record_};
    } else if (word[0] == status::kSysEx) {
      record_.count = 0;
      gathering_ = true;
    } else if (!IsNoteOn(word) || read_ > silencedBefore_[Channel(word)].load(std::memory_order_acquire)) {
      // read_ already counts this word: with a panic at position 7, its channel's note-ons at 0 to
      // 6 see 1 to 7 and fail the test.
      return MdwMessage{{word[0], word[1], word[2], word[3]}};
    }
  }
  return std::nullopt;
}

// True when the word completes a message that the record could hold.
bool CMidiIn::Gather(RawWord word) {
  for (const uint8_t byte : word) {
    record_.Append(byte);
    if (byte == status::kSysExEnd) {
      gathering_ = false;
      // A full record may have lost bytes, so 512 counts as too long and 511 bytes is the longest
      // message delivered.
      return record_.count < SysExRecord::kCapacity;
    }
  }
  return false;
}

}  // namespace qvl
