#include "plugin/block_player.h"

#include <algorithm>

#include "engine/denormal_guard.h"
#include "general/geometry.h"
#include "tables/parameter_paths.h"

namespace qvl {
namespace {

constexpr int kOutputCount = 2;
constexpr int64_t kTimePerFrame = 100'000'000;
constexpr int32_t kDefaultTempoX10 = 1200;
constexpr int kTicksPerBeat = 24;
constexpr int32_t kHighestClockRate = 10'000'000;  // Hz; keeps the tick period within 64 bits.

// Opening, restoring a project and loading a patch each write every parameter, perhaps all before the first block.
constexpr size_t kQueueCapacity = 4 * kParameterPathCount;

bool IsKind(const ConductorEvent& event, ChannelMessage::Kind kind) {
  const auto* message = std::get_if<ChannelMessage>(&event.content);
  return message && message->kind == kind;
}

}  // namespace

CBlockPlayer::CBlockPlayer() {
  for (auto* queue : {&pending_, &work_, &carryOver_}) queue->reserve(kQueueCapacity);
}

void CBlockPlayer::push(ConductorEvent event) {
  const std::lock_guard lock(pendingMutex_);
  pending_.push_back(event);
}

void CBlockPlayer::setEngine(AWaveGen* engine) {
  engine_ = engine;
  lastTempoX10_ = -1;
  if (engine) converter_.setEngineRate(engine->GetSampleRate());
}

void CBlockPlayer::clear() {
  carryOver_.clear();
  const std::lock_guard lock(pendingMutex_);
  pending_.clear();
}

void CBlockPlayer::process(float* const* outputs, int32_t frames, std::optional<double> tempo) {
  if (!engine_) {
    for (int channel = 0; channel < kOutputCount; ++channel) std::fill_n(outputs[channel], frames, 0.0f);
    return clear();
  }
  const CDenormalGuard denormalsOff;
  FollowRate();
  FollowTempo(tempo);
  TakeEvents(frames);

  outputs_ = outputs;
  position_ = 0;
  for (auto event = work_.begin(); event != work_.end();) {
    const int32_t frame = event->offset;
    TickBefore(frame * kTimePerFrame + 1);
    RenderUpTo(frame);
    const bool wasSilent = activeNotes_ == 0;
    for (; event != work_.end() && event->offset == frame; ++event) {
      std::visit([this](const auto& content) { Deliver(content); }, event->content);
    }
    // The first note after silence starts the beat.
    if (wasSilent && activeNotes_ > 0) {
      nextTick_ = frame * kTimePerFrame + tickPeriod_;
      engine_->ClockTick();
    }
  }
  TickBefore(frames * kTimePerFrame);
  RenderUpTo(frames);
  nextTick_ -= frames * kTimePerFrame;
}

void CBlockPlayer::FollowRate() {
  const int32_t rate = requestedRate_.exchange(kNoRequest);
  if (rate == kNoRequest || !converter_.setHostRate(rate)) return;
  nextTick_ = 0;
  activeNotes_ = 0;
}

// When the host names no tempo, the engine keeps its last one while the clock runs at the default.
void CBlockPlayer::FollowTempo(std::optional<double> tempo) {
  int32_t tempoX10 = tempo ? GT::RoundToInt(*tempo * 10) : 0;
  if (tempoX10 <= 0) tempoX10 = kDefaultTempoX10;
  if (tempo && tempoX10 != lastTempoX10_) {
    lastTempoX10_ = tempoX10;
    engine_->SetTempo(tempoX10);
  }
  const int64_t timePerTenMinutes = std::clamp(converter_.hostRate(), 0, kHighestClockRate) * kTimePerFrame * 600;
  tickPeriod_ = std::max(timePerTenMinutes / tempoX10 / kTicksPerBeat, kTimePerFrame);
}

// Events keep the order in which they were queued, so an offset that runs backwards is raised. A note-on waits one
// frame after a note-off. What lies beyond the block opens the next one.
void CBlockPlayer::TakeEvents(int32_t frames) {
  work_.clear();
  {
    const std::lock_guard lock(pendingMutex_);
    work_.swap(pending_);
  }
  work_.insert(work_.begin(), carryOver_.begin(), carryOver_.end());

  int32_t previous = 0, lastNoteOff = -1;
  auto event = work_.begin();
  for (; event != work_.end(); ++event) {
    int32_t offset = std::max(event->offset, 0);
    if (IsKind(*event, ChannelMessage::kNoteOn)) offset = std::max(offset, lastNoteOff + 1);
    if (IsKind(*event, ChannelMessage::kNoteOff)) lastNoteOff = offset;
    event->offset = previous = std::max(offset, previous);
    if (event->offset >= frames) break;
  }
  carryOver_.assign(event, work_.end());
  for (ConductorEvent& late : carryOver_) late.offset = 0;
  work_.erase(event, work_.end());
}

void CBlockPlayer::RenderUpTo(int32_t frame) {
  float* const outputs[kOutputCount] = {outputs_[0] + position_, outputs_[1] + position_};
  engine_->Process(outputs, kOutputCount, frame - position_, converter_);
  position_ = frame;
}

void CBlockPlayer::TickBefore(int64_t time) {
  for (; nextTick_ < time; nextTick_ += tickPeriod_) {
    RenderUpTo(static_cast<int32_t>(nextTick_ / kTimePerFrame));
    engine_->ClockTick();
  }
}

void CBlockPlayer::Deliver(const ChannelMessage& message) {
  switch (message.kind) {
    case ChannelMessage::kNoteOff: --activeNotes_; return engine_->NoteOff(message.data1, message.data2);
    case ChannelMessage::kNoteOn:
      activeNotes_ += message.data2 > 0 ? 1 : -1;
      return engine_->NoteOn(message.data1, message.data2);
    case ChannelMessage::kPolyPressure: return engine_->PolyPressure(message.data1, message.data2);
    case ChannelMessage::kControlChange: return engine_->ControlChange(message.data1, message.data2);
    case ChannelMessage::kChannelPressure: return engine_->ChannelPressure(message.data1);
    case ChannelMessage::kPitchBend: return engine_->PitchBend((message.data2 - 64) * 128 + message.data1);
    default:  // Program changes and system messages.
      return;
  }
}

}  // namespace qvl
