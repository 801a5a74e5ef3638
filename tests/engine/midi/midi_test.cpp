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
    port.AdmitBacklog();
    Messages messages;
    const uint64_t mark = port.Mark();
    while (const auto message = port.ReadWord(mark)) {
      const MdwWord word = message->word;
      EXPECT_EQ(word.port, kMidiInPort);
      if (word.status == status::kSysEx) {
        messages.emplace_back(message->sysEx().bytes().begin(), message->sysEx().bytes().end());
      } else {
        messages.push_back({word.status, word.data1, word.data2});
      }
    }
    return messages;
  }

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
    Feed(bytes);
    EXPECT_EQ(Read(), messages) << what;
  }
}

TEST_F(MidiIn, OversizedExclusiveIsDroppedAndReadingGoesOn) {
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
    burst.push_back({0x80, static_cast<uint8_t>(i / 128), static_cast<uint8_t>(i % 128)});
    Feed(burst.back());
  }
  for (int pass = 0; pass < 5; ++pass) std::ranges::copy(Read(), std::back_inserter(received));
  EXPECT_EQ(received, burst);
}

TEST_F(MidiIn, BacklogOverflowLeavesOnlyThePortEventAndWhatFollows) {
  for (size_t i = 0; i <= CMidiIn::kRingWords + CMidiIn::kBacklogWords; ++i) Feed({0x90, 60, 100});
  Feed({61, 100, 0x90, 62, 100});
  EXPECT_TRUE(Read().empty()) << "the reader discards what was in the ring";
  EXPECT_EQ(Read(), (Messages{{status::kPortEvent, port_event::kOverflow, 0}, {0x90, 62, 100}}));
}

// A panic passes over its channel's note-ons ahead of it only where more waits than one turn of the receive task takes,
// and then whatever the pedals. Each flood opens with a pedal and holds a note-on of another channel.
TEST_F(MidiIn, APanicPassesOverNoteOnsOnlyBehindMoreThanATurnTakes) {
  constexpr size_t kTurn = CMidiIn::kRingWords;
  const struct {
    const char* what;
    Bytes pedal;
    size_t ahead;
    uint8_t panic;
    bool passesOver;
  } cases[] = {
      {"all notes off behind a turn's take", {0xB0, cc::kHold, 0}, kTurn, cc::kAllNotesOff, false},
      {"all sound off behind a turn's take", {0xB0, cc::kHold, 0}, kTurn, cc::kAllSoundOff, false},
      {"all notes off behind one more, hold half down", {0xB0, cc::kHold, 64}, kTurn + 1, cc::kAllNotesOff, true},
      {"all notes off behind one more, sostenuto down", {0xB0, cc::kSostenuto, 127}, kTurn + 1, cc::kAllNotesOff, true},
      {"all sound off behind one more", {0xB0, cc::kHold, 127}, kTurn + 1, cc::kAllSoundOff, true},
  };
  for (const auto& [what, pedal, ahead, panic, passesOver] : cases) {
    Messages fed{pedal, {0x91, 60, 100}}, kept = fed;
    while (fed.size() < ahead) {
      fed.push_back({0x90, static_cast<uint8_t>(fed.size() % 128), 100});
      if (!passesOver) kept.push_back(fed.back());
    }
    fed.push_back({0xB0, panic, 0});
    kept.push_back(fed.back());
    for (const Bytes& message : fed) Feed(message);
    Messages received;
    for (int pass = 0; pass < 3; ++pass) std::ranges::copy(Read(), std::back_inserter(received));
    EXPECT_EQ(received, kept) << what;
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

  owner.Put({{status::kSysEx}, &record}, 2);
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
  for (int i = 0; i < 100; ++i) port.WriteMidiOut(record);
  port.SetDevice(&device);
  EXPECT_EQ(device.bytes.size(), CMidiOut::kQueueBytes / 200 * 200);
  EXPECT_EQ(device.bytes.back(), 0xF7);
}

}  // namespace
}  // namespace qvl
