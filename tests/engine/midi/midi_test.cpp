/*
 * Feeds bytes into the MIDI input and checks the messages that a reader gets back, then checks how
 * a message stream and the MIDI output behave when their queues fill up. Input passes from the
 * parser to a ring, with a backlog behind it for bursts, and the reader takes it in passes that
 * end at a mark. The tests cover malformed input, overflow and panic messages that overtake
 * waiting notes. Where room runs out, whole messages are dropped and never parts of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/kernel/kernel.h"
#include "engine/midi/message_stream.h"
#include "engine/midi/midi_in.h"
#include "engine/midi/midi_out.h"
#include "engine/parts/timbre_state.h"

namespace qvl {
namespace {

using Bytes = std::vector<uint8_t>;
using Messages = std::vector<Bytes>;

class MidiIn : public testing::Test {
 protected:
  void Feed(const Bytes& bytes) {
    for (const uint8_t byte : bytes) port.ParseByte(byte);
  }

  // What one pass of the receive task gets.
  Messages Read() {
    // The backlog moves up before the mark is taken, so that this pass also covers what has just
    // been admitted. One call therefore returns at most a ringful, and a longer burst needs
    // several.
    port.AdmitBacklog();
    Messages messages;
    const uint64_t mark = port.Mark();
    while (const auto message = port.ReadWord(mark)) {
      const MdwWord word = message->word;
      EXPECT_EQ(word.port, kMidiInPort);
      if (word.status == status::kSysEx) {
        messages.emplace_back(message->sysEx().bytes().begin(), message->sysEx().bytes().end());
      } else {
        // Short messages are given three bytes whatever their length, so a program change reads
        // back with a final 0.
        messages.push_back({word.status, word.data1, word.data2});
      }
    }
    return messages;
  }

  // Needs a length of at least 2, for the opening F0 and the closing F7, which both count towards
  // it.
  static Bytes Exclusive(size_t length) {
    Bytes message(length, 0x01);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
  }

  Kernel kernel;
  CMidiIn port{kernel.worker};
};

TEST_F(MidiIn, Parses) {
  const struct {
    const char* what;
    Bytes bytes;
    Messages messages;
  } cases[] = {
      {"running status around a clock", {0x90, 0x3C, 0xF8, 0x64, 0x3E, 0x00}, {{0x90, 0x3C, 0x64}, {0x90, 0x3E, 0}}},
      {"two-byte messages", {0xC3, 5, 6}, {{0xC3, 5, 0}, {0xC3, 6, 0}}},
      {"an interrupted message", {0x90, 0x3C, 0xB0, 7, 100}, {{0xB0, 7, 100}}},
      {"an undefined status ends running status", {0x90, 1, 2, 0xFD, 3, 4}, {{0x90, 1, 2}}},
      {"system common has none", {0xF3, 1, 2}, {{0xF3, 1, 0}}},
      {"exclusive of one word", {0xF0, 0x41, 0x10, 0xF7, 0x22}, {{0xF0, 0x41, 0x10, 0xF7}}},
      {"exclusive that ends on a new word", {0xF0, 1, 1, 1, 0xF7}, {{0xF0, 1, 1, 1, 0xF7}}},
      {"exclusive cut by a note", {0xF0, 0x41, 0x90, 0x3C, 0x64}, {{0xF0, 0x41, 0xF7}, {0x90, 0x3C, 0x64}}},
      {"exclusive cut by another", {0xF0, 1, 0xF0, 2, 0xF7}, {{0xF0, 1, 0xF7}, {0xF0, 2, 0xF7}}},
  };
  for (const auto& [what, bytes, messages] : cases) {
    // The port is not reset between cases. Each therefore begins with a status byte, and anything
    // that a case left unread would show up in the next.
    Feed(bytes);
    EXPECT_EQ(Read(), messages) << what;
  }
}

TEST_F(MidiIn, OversizedExclusiveIsDroppedAndReadingGoesOn) {
  // The longest exclusive that gets through has 511 bytes with F0 and F7 included; 512 is already
  // too long.
  for (const size_t length : {600, 512, 511}) Feed(Exclusive(length));
  Feed({0x80, 60, 0});
  EXPECT_EQ(Read(), (Messages{Exclusive(511), {0x80, 60, 0}}));
}

TEST_F(MidiIn, ReaderStopsAtItsMark) {
  Feed({0x90, 60, 100});
  const uint64_t mark = port.Mark();
  Feed({0x80, 60, 0});
  EXPECT_TRUE(port.ReadWord(mark));
  EXPECT_FALSE(port.ReadWord(mark));
  EXPECT_EQ(Read(), (Messages{{0x80, 60, 0}}));
}

TEST_F(MidiIn, BurstBeyondTheRingArrivesWholeAndInOrder) {
  Messages burst, received;
  for (int i = 0; i < 5000; ++i) {
    // The two data bytes number the messages, so a loss or a swap shows: message 4999 carries 39
    // and 7, as 39 * 128 + 7 = 4999.
    burst.push_back({0x80, static_cast<uint8_t>(i / 128), static_cast<uint8_t>(i % 128)});
    Feed(burst.back());
  }
  for (int pass = 0; pass < 5; ++pass) std::ranges::copy(Read(), std::back_inserter(received));
  EXPECT_EQ(received, burst);
}

TEST_F(MidiIn, BacklogOverflowLeavesOnlyThePortEventAndWhatFollows) {
  // One message more than the ring and the backlog can hold together, which forces the overflow.
  for (size_t i = 0; i <= CMidiIn::kRingWords + CMidiIn::kBacklogWords; ++i) Feed({0x90, 60, 100});
  // The leading 61, 100 rely on the running status from before the overflow and are lost with it.
  // Messages arrive again from the first new status byte.
  Feed({61, 100, 0x90, 62, 100, 0xB0, cc::kAllNotesOff, 0});
  EXPECT_TRUE(Read().empty()) << "the reader discards what was in the ring";
  EXPECT_EQ(Read(),
            (Messages{{status::kPortEvent, port_event::kOverflow, 0}, {0x90, 62, 100}, {0xB0, cc::kAllNotesOff, 0}}))
      << "all notes off counts none of the dropped note-ons";
}

// All sound off passes over every note-on of its channel that waits ahead of it; all notes off only behind a run of
// more of them than there are voices, those that the reader has taken included, and then whatever the pedals. Each run
// follows a pedal and note-ons of another channel.
TEST_F(MidiIn, APanicPassesOverItsChannelsNoteOnsAheadOfIt) {
  constexpr size_t kVoices = 128, kOthers = 300;
  const struct {
    const char* what;
    Bytes pedal;
    size_t ahead;
    size_t readFirst;  // How many of those ahead are fed before a pass of the reader, which takes at most a ringful.
    uint8_t panic;
    bool passesOver;
  } cases[] = {
      {"all sound off behind one", {0xB0, cc::kHold, 0}, 1, 0, cc::kAllSoundOff, true},
      {"all sound off behind a thousand, hold down", {0xB0, cc::kHold, 127}, 1000, 0, cc::kAllSoundOff, true},
      {"all notes off behind as many as the voices", {0xB0, cc::kHold, 0}, kVoices, 0, cc::kAllNotesOff, false},
      {"all notes off behind one more, hold half down", {0xB0, cc::kHold, 64}, kVoices + 1, 0, cc::kAllNotesOff, true},
      {"all notes off behind one more, sostenuto", {0xB0, cc::kSostenuto, 127}, kVoices + 1, 0, cc::kAllNotesOff, true},
      {"all notes off behind 800, a ringful of them taken", {0xB0, cc::kHold, 0}, 800, 800, cc::kAllNotesOff, true},
      {"all notes off behind 100 fed after 300 were taken", {0xB0, cc::kHold, 0}, 400, 300, cc::kAllNotesOff, false},
  };
  for (const auto& [what, pedal, ahead, readFirst, panic, passesOver] : cases) {
    Messages received, expected{pedal};
    Feed(pedal);
    for (size_t key = 0; key < kOthers; ++key) {
      expected.push_back({0x91, static_cast<uint8_t>(key % 128), 100});
      Feed(expected.back());
    }
    // The pedal takes one word of the first ringful and the other channel's notes take 300, which
    // leaves kRingWords - 301 for the notes counted here. Those are delivered before the panic
    // arrives, so it cannot remove them.
    const size_t taken = std::min(readFirst, CMidiIn::kRingWords - 1 - kOthers);
    // Runs one step past the last note, so that a read placed after all of them (800 of 800) still
    // takes place before the loop ends.
    for (size_t note = 0; note <= ahead; ++note) {
      if (note == readFirst && note > 0) std::ranges::copy(Read(), std::back_inserter(received));
      if (note == ahead) break;
      const Bytes noteOn{0x90, static_cast<uint8_t>(note % 128), 100};
      // A note is expected if the reader already had it, or if this panic does not pass over
      // notes; the others must vanish.
      if (note < taken || !passesOver) expected.push_back(noteOn);
      Feed(noteOn);
    }
    expected.push_back({0xB0, panic, 0});
    Feed(expected.back());
    for (int pass = 0; pass < 3; ++pass) std::ranges::copy(Read(), std::back_inserter(received));
    EXPECT_EQ(received.size(), expected.size()) << what;
    EXPECT_TRUE(received == expected) << what;
  }
}

TEST(MessageStream, DropsWholeMessagesInsteadOfWaitingForALockedOwner) {
  struct Owner final : CMDWRxStm, TaskBody {
    using CMDWRxStm::CMDWRxStm;
    void RunTask(uint32_t) override { Drain(); }
    void Receive(const MdwMessage& message) override { statuses.push_back(message.word.status); }
    Bytes statuses;
  };
  TaskScheduler scheduler;
  Owner owner(scheduler, Task::kSound);
  scheduler.SetBody(Task::kSound, owner);
  const SysExRecord record;

  // Put while the owner is locked, this exclusive is dropped at once, although the stream is still
  // empty. The same message put after the unlocking arrives.
  owner.Put({{status::kSysEx}, &record}, 2);
  // Events stop fitting after 511. The room left is too small for another event but takes the
  // shorter note-on, and then nothing is left for the note-off.
  for (int i = 0; i < 600; ++i) owner.Put({{status::kParamEvent}, ParamEvent{}}, 2);
  owner.Put({{status::kNoteOn}}, 2);
  owner.Put({{status::kNoteOff}}, 2);
  scheduler.SetLockMask(0);
  scheduler.SignalTask(Task::kNone, 0);
  owner.Put({{status::kSysEx}, &record}, 2);

  Bytes expected(511, status::kParamEvent);
  expected.push_back(status::kNoteOn);
  expected.push_back(status::kSysEx);
  EXPECT_EQ(owner.statuses, expected);
}

TEST(MidiOut, WithoutADeviceKeepsOnlyWholeMessages) {
  struct Device final : IMidiOutDevice {
    void SendByte(uint8_t byte) override { bytes.push_back(byte); }
    Bytes bytes;
  } device;
  SysExRecord record;
  record.Append(0xF0);
  while (record.count < 199) record.Append(0);
  record.Append(0xF7);

  CMidiOut port;
  // Each record has 200 bytes: F0, 198 zeros and F7. A hundred of them make 20000, more than the
  // queue takes.
  for (int i = 0; i < 100; ++i) port.WriteMidiOut(record);
  port.SetDevice(&device);
  // Dividing before multiplying rounds the capacity down to whole records, and the final F7 shows
  // that the last one was not cut. The bytes have reached the device by the time SetDevice
  // returns.
  EXPECT_EQ(device.bytes.size(), CMidiOut::kQueueBytes / 200 * 200);
  EXPECT_EQ(device.bytes.back(), 0xF7);
}

}  // namespace
}  // namespace qvl
