#pragma once

#include <atomic>
#include <boost/lockfree/queue.hpp>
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

struct ParameterWrite {
  int32_t address;
  int32_t value;
};

struct ConductorEvent {
  int32_t offset;  // In frames from the start of the next block.
  std::variant<ChannelMessage, ParameterWrite> content;
};

// The audio half of the conductor. Other threads queue events; the audio thread renders the engine up to each,
// delivers it, and keeps a MIDI clock at the host's tempo.
//
// The audio thread takes no lock that another thread holds. Three queues reach it, and each block takes from them in
// this order: what other threads queued (a ring that their own lock lets one of them fill at a time), the host's
// parameter values (a slot for each, coalesced to the newest), and the events that came on the audio path itself.
// What does not fit in a block's reserve waits in its queue, in order, for the next one.
class CBlockPlayer {
 public:
  CBlockPlayer();

  // All take effect with a later block. Any thread but the audio path. While a Batch lives, these events are held
  // back, and handed over together when it ends.
  void push(ConductorEvent event);
  // The same for a write of what a host slot holds. A host value still waiting there takes this one too, since the host
  // values are delivered behind the other threads' events: the later of the two wins, whichever came first.
  void pushWrite(int slot, ParameterWrite write);
  // Events of the audio path, such as the host's MIDI for the next block. Only the thread that calls process(). What
  // comes beyond the queue's reserve in one block is dropped, since the audio thread cannot make room.
  void pushFromAudio(ConductorEvent event);
  // A host's parameter value, from any thread, the audio thread included; a newer one for the same slot replaces it.
  void pushHostWrite(int slot, ParameterWrite write);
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

  // Hands the ring what waited for room in it. Other threads, such as the timer's.
  void publish();

  // Not while a block is being processed. The engine is not owned; without one the output is silent.
  void setEngine(AWaveGen* engine);
  // Makes slots for this many host parameters.
  void setHostWriteSlots(int count);
  void clear();

  // Fills two outputs. The tempo is in beats per minute.
  void process(float* const* outputs, int32_t frames, std::optional<double> tempo);

 private:
  static constexpr int32_t kNoRequest = INT32_MIN;

  void FollowRate();
  void FollowTempo(std::optional<double> tempo);
  void TakeEvents(int32_t frames);
  void TakeHostWrites();
  // Drops what waits on the audio thread's side.
  void Discard();
  void PublishLocked();
  void RenderUpTo(int32_t frame);
  void TickBefore(int64_t time);
  void Deliver(const ChannelMessage& message);
  void Deliver(const ParameterWrite& write) { engine_->SetParameterByAddress(write.address, write.value); }

  // Only other threads take the lock, to stage events and to fill the ring; the audio thread empties the ring.
  std::mutex producersMutex_;
  std::vector<ConductorEvent> staged_;  // In order, ahead of what follows them into the ring.
  int batchDepth_ = 0;                  // Under the lock.
  boost::lockfree::spsc_queue<ConductorEvent> fromOthers_;

  // A host parameter's newest value waits in its slot, whose number waits once in the queue.
  struct HostSlot {
    std::atomic<int32_t> address = 0, value = 0;
    std::atomic<bool> queued = false;
  };
  std::unique_ptr<HostSlot[]> hostSlots_;
  std::unique_ptr<boost::lockfree::queue<int32_t, boost::lockfree::fixed_sized<true>>> hostQueue_;

  std::vector<ConductorEvent> fromAudio_;
  std::atomic<int32_t> requestedRate_ = kNoRequest;

  AWaveGen* engine_ = nullptr;
  OutputResampler converter_;
  std::vector<ConductorEvent> work_;
  std::vector<ConductorEvent> carryOver_;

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
