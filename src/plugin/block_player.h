#pragma once

#include <atomic>
#include <cstdint>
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

// The audio half of the conductor. Any thread queues events; the audio thread renders the engine up to each, delivers
// it, and keeps a MIDI clock at the host's tempo.
class CBlockPlayer {
 public:
  CBlockPlayer();

  // Both take effect with the next block.
  void push(ConductorEvent event);
  void setHostRate(int32_t rate) { requestedRate_ = rate; }

  // Not while a block is being processed. The engine is not owned; without one the output is silent.
  void setEngine(AWaveGen* engine);
  void clear();

  // Fills two outputs. The tempo is in beats per minute.
  void process(float* const* outputs, int32_t frames, std::optional<double> tempo);

 private:
  static constexpr int32_t kNoRequest = INT32_MIN;

  void FollowRate();
  void FollowTempo(std::optional<double> tempo);
  void TakeEvents(int32_t frames);
  void RenderUpTo(int32_t frame);
  void TickBefore(int64_t time);
  void Deliver(const ChannelMessage& message);
  void Deliver(const ParameterWrite& write) { engine_->SetParameterByAddress(write.address, write.value); }

  std::mutex pendingMutex_;  // Held only to append one event, or to swap the queue.
  std::vector<ConductorEvent> pending_;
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
