#pragma once

#include <atomic>
#include <boost/lockfree/spsc_queue.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "engine/wave_gen.h"
#include "plugin/output_resampler.h"

namespace qvl {

// A MIDI channel message with 7-bit data. The channel is dropped: everything plays on the first.
struct ChannelMessage {
  enum Kind : uint8_t {
    kNoteOff = 0x80,
    kNoteOn = 0x90,
    kPolyPressure = 0xA0,
    kControlChange = 0xB0,
    kChannelPressure = 0xD0,
    kPitchBend = 0xE0,
  };

  ChannelMessage(int status, int first, int second) : kind(status & 0xF0), data1(first & 0x7F), data2(second & 0x7F) {}
  ChannelMessage() : ChannelMessage(0, 0, 0) {}  // Nothing, to be overwritten: the rings make their slots so.

  uint8_t kind, data1, data2;
};

// A parameter's value as the state took it. Each write of a parameter has a version one above the last, so that the
// audio thread can tell an older write, which comes late through another queue, from a newer one. The write carries
// the parameter's address, so that the block in which a patch's 15,000 writes arrive reads of each only the version
// that the engine has of its parameter.
struct ParameterWrite {
  int32_t record;
  uint32_t version;
  int32_t value;
  int32_t address;
};

struct ConductorEvent {
  int32_t offset;  // In frames from the start of the next block.
  std::variant<ChannelMessage, ParameterWrite> content;
};

// The audio half of the conductor. Other threads queue events; the audio thread renders the engine up to each,
// delivers it, and keeps a MIDI clock at the host's tempo.
//
// The player holds the state of every parameter, the number that the host reads back and that a saved project keeps,
// and the engine takes each write in the order in which the state took it. So whatever the threads and however the
// writes interleave, the engine ends on what the state says: a write that arrives after a newer one of the same
// parameter is passed over.
//
// The audio thread takes no lock that another thread holds, and waits for nothing. Three queues reach it, and each
// block takes from them in this order: what other threads queued (a ring that their own lock lets one of them fill at a
// time, with what found no room in it staged on their side), the host's parameter values (the parameters whose value
// the host changed, each queued once), and the events that came on the audio path itself. A block takes at most its
// reserve of events, and what does not fit waits in order for the next; the audio thread moves what is staged into the
// ring itself, when no other thread holds their lock.
class CBlockPlayer {
 public:
  CBlockPlayer();

  // Makes the state for parameters at these addresses, each with the value 0 at this version, which the engine has too,
  // and the host's slots at version 0: as though each had taken that many writes, none from the host, so that a test
  // may start near a wrap. Not while a block is being processed.
  void setParameters(std::vector<int32_t> addresses, uint32_t version = 0);
  // The state's value of a parameter. Any thread.
  int32_t value(int record) const { return ValueIn(records_[record].state.load(std::memory_order_acquire)); }

  // All take effect with a later block. Any thread but the audio path. While a Batch lives, these events are held
  // back, and handed over together when it ends.
  void push(ConductorEvent event);
  // Sets a parameter's state, and queues the write behind the events pushed before it.
  void write(int record, int32_t value);
  // Events of the audio path, such as the host's MIDI for the next block. Only the thread that calls process(). What
  // comes beyond the queue's reserve in one block is dropped, since the audio thread cannot make room.
  bool hasRoomFromAudio(size_t events) const { return fromAudio_.size() + events <= fromAudio_.capacity(); }
  void pushFromAudio(ConductorEvent event);
  // Sets a parameter's state from the audio path, for the engine at that frame. Without room it sets nothing, so that
  // the state never holds a value that the engine is not given.
  void writeFromAudio(int record, int32_t value, int32_t offset);
  // Sets a parameter's state from the host, from any thread, the audio thread included. The engine takes the host's
  // newest write at the start of the next block, ahead of the audio path's events, which keep their frames behind it.
  void writeFromHost(int record, int32_t value);
  // Silences every voice with the next block, ahead of the audio path's events. Any thread, without a lock.
  void requestAllSoundOff() { allSoundOffRequested_.store(true, std::memory_order_release); }
  void setHostRate(int32_t rate) { requestedRate_ = rate; }

  class Batch {
   public:
    explicit Batch(CBlockPlayer& player);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    CBlockPlayer& player_;
  };

  // Not while a block is being processed. The engine is not owned; without one the output is silent.
  void setEngine(AWaveGen* engine);
  void clear();

  // Fills two outputs. The tempo is in beats per minute.
  void process(float* const* outputs, int32_t frames, std::optional<double> tempo);

 private:
  static constexpr int32_t kNoRequest = INT32_MIN;

  // A parameter's version and value in one word, so that they change together.
  static uint64_t Pack(uint32_t version, int32_t value) {
    return uint64_t{version} << 32 | static_cast<uint32_t>(value);
  }
  static uint32_t VersionIn(uint64_t word) { return static_cast<uint32_t>(word >> 32); }
  static int32_t ValueIn(uint64_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word)); }
  // Versions wrap, so they are compared by their difference.
  static bool IsNewer(uint32_t version, uint32_t than) { return static_cast<int32_t>(version - than) > 0; }

  struct Record {
    int32_t address = 0;
    std::atomic<uint64_t> state = 0;
    std::atomic<uint64_t> hostWrite = 0;  // The newest of the host's writes, packed as the state is.
  };

  // The parameters whose host value has changed since the audio thread last took it. Each is queued at most once, so
  // the queue never overflows. Any thread adds, without a lock; the audio thread takes them in the order added.
  class ChangedRecords {
   public:
    explicit ChangedRecords(size_t count);
    void add(int record);
    // Takes at most this many; each taken record may be queued again at once.
    template <typename Take>
    void take(size_t most, Take&& take);

   private:
    struct Cell {
      std::atomic<uint64_t> position;  // Where the cell stands in the queue: one more when it holds a record.
      int32_t record = 0;
    };
    size_t capacity_;
    std::unique_ptr<Cell[]> cells_;
    std::unique_ptr<std::atomic<bool>[]> queued_;
    std::atomic<uint64_t> tail_ = 0;
    uint64_t head_ = 0;  // The audio thread's.
  };

  // Takes the state's next version for a write; returns it.
  ParameterWrite Store(int record, int32_t value);
  // The write that carries a packed version and value of a parameter.
  ParameterWrite WriteOf(int record, uint64_t word) const {
    return {record, VersionIn(word), ValueIn(word), records_[record].address};
  }
  void FollowRate();
  void FollowTempo(std::optional<double> tempo);
  void TakeEvents(int32_t frames);
  void TakeHostWrites();
  void PublishFromAudio();
  // Drops what waits on the audio thread's side.
  void Discard();
  void PublishLocked();
  void RenderUpTo(int32_t frame);
  void TickBefore(int64_t time);
  void Deliver(const ChannelMessage& message);
  void Deliver(const ParameterWrite& write);

  std::unique_ptr<Record[]> records_;
  std::unique_ptr<uint32_t[]> delivered_;  // The audio thread's: the version of each that the engine has.
  std::unique_ptr<ChangedRecords> changed_;

  // Only other threads take the lock to stage events and fill the ring; the audio thread only tries it, to fill the
  // ring with what is staged.
  std::mutex producersMutex_;
  std::vector<ConductorEvent> staged_;  // In order, ahead of what follows them into the ring; under the lock.
  size_t stagedHead_ = 0;               // What the ring has taken of them.
  size_t sealed_ = 0;                   // While a batch is open, what was staged before it, which may go.
  int batchDepth_ = 0;
  std::atomic<bool> anyStaged_ = false;  // A hint for the audio thread, to try the lock only when it may help.
  boost::lockfree::spsc_queue<ConductorEvent> fromOthers_;

  std::vector<ConductorEvent> fromAudio_;
  std::atomic<bool> allSoundOffRequested_ = false;
  std::atomic<int32_t> requestedRate_ = kNoRequest;

  AWaveGen* engine_ = nullptr;
  OutputResampler converter_;
  // Both of a block's reserve, so that neither grows; what lies beyond a block is carried into the next.
  std::vector<ConductorEvent> work_, carryOver_;
  size_t workCount_ = 0, carryCount_ = 0;

  // The block in hand, and how much of it is rendered.
  float* const* outputs_ = nullptr;
  int32_t position_ = 0;

  // In hundred-millionths of a frame, so that the clock does not drift.
  int64_t nextTick_ = 0;  // From the start of the block.
  int64_t tickPeriod_ = 0;
  int32_t lastTempoX10_ = -1;
  int32_t activeNotes_ = 0;
};

}  // namespace qvl
