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
// What comes beyond that waits on the other threads' side.
constexpr size_t kQueueCapacity = 4 * kParameterPathCount;
// A block delivers at most this many events; the rest wait in their queues, or are carried into the next block.
constexpr size_t kBlockReserve = kQueueCapacity;

bool IsKind(const ConductorEvent& event, ChannelMessage::Kind kind) {
  const auto* message = std::get_if<ChannelMessage>(&event.content);
  return message && message->kind == kind;
}

}  // namespace

CBlockPlayer::CBlockPlayer() : fromOthers_(kQueueCapacity) {
  staged_.reserve(kQueueCapacity);
  fromAudio_.reserve(kQueueCapacity);
  for (auto* queue : {&work_, &carryOver_}) queue->reserve(kBlockReserve);
}

CBlockPlayer::Batch::Batch(CBlockPlayer& player) : player_(player) {
  const std::lock_guard lock(player_.producersMutex_);
  ++player_.batchDepth_;
}

CBlockPlayer::Batch::~Batch() {
  const std::lock_guard lock(player_.producersMutex_);
  if (--player_.batchDepth_ == 0) player_.PublishLocked();
}

void CBlockPlayer::push(ConductorEvent event) {
  const std::lock_guard lock(producersMutex_);
  staged_.push_back(event);
  if (batchDepth_ == 0) PublishLocked();
}

// The slot first, so that no block can take this write from the ring and then the older host value behind it.
void CBlockPlayer::pushWrite(int slot, ParameterWrite write) {
  if (hostSlots_ && hostSlots_[slot].queued.load(std::memory_order_acquire)) {
    hostSlots_[slot].value.store(write.value, std::memory_order_relaxed);
  }
  push({0, write});
}

void CBlockPlayer::publish() {
  const std::lock_guard lock(producersMutex_);
  if (batchDepth_ == 0) PublishLocked();
}

// One release of the ring's write index hands over all that fits.
void CBlockPlayer::PublishLocked() {
  if (staged_.empty()) return;
  const size_t handed = fromOthers_.push(staged_.data(), staged_.size());
  staged_.erase(staged_.begin(), staged_.begin() + static_cast<ptrdiff_t>(handed));
}

void CBlockPlayer::pushFromAudio(ConductorEvent event) {
  if (fromAudio_.size() < fromAudio_.capacity()) fromAudio_.push_back(event);
}

void CBlockPlayer::setHostWriteSlots(int count) {
  hostSlots_ = std::make_unique<HostSlot[]>(count);
  hostQueue_ = std::make_unique<boost::lockfree::queue<int32_t, boost::lockfree::fixed_sized<true>>>(count);
}

// A slot's number is queued once, until the audio thread takes its value, so the queue never overflows.
void CBlockPlayer::pushHostWrite(int slot, ParameterWrite write) {
  if (!hostSlots_) return;
  HostSlot& target = hostSlots_[slot];
  target.address.store(write.address, std::memory_order_relaxed);
  target.value.store(write.value, std::memory_order_relaxed);
  if (!target.queued.exchange(true, std::memory_order_acq_rel)) hostQueue_->bounded_push(slot);
}

void CBlockPlayer::setEngine(AWaveGen* engine) {
  engine_ = engine;
  lastTempoX10_ = -1;
  if (engine) converter_.setEngineRate(engine->GetSampleRate());
}

void CBlockPlayer::clear() {
  {
    const std::lock_guard lock(producersMutex_);
    staged_.clear();
  }
  Discard();
}

void CBlockPlayer::Discard() {
  carryOver_.clear();
  fromAudio_.clear();
  fromOthers_.consume_all([](const ConductorEvent&) {});
  int32_t slot = 0;
  while (hostQueue_ && hostQueue_->pop(slot)) hostSlots_[slot].queued = false;
}

void CBlockPlayer::process(float* const* outputs, int32_t frames, std::optional<double> tempo) {
  if (!engine_) {
    for (int channel = 0; channel < kOutputCount; ++channel) std::fill_n(outputs[channel], frames, 0.0f);
    return Discard();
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
// frame after a note-off. What lies beyond the block opens the next one, ahead of all that was queued meanwhile.
void CBlockPlayer::TakeEvents(int32_t frames) {
  work_.swap(carryOver_);
  carryOver_.clear();
  const auto room = [this] { return kBlockReserve - work_.size(); };
  ConductorEvent event;
  for (size_t count = std::min(fromOthers_.read_available(), room()); count > 0 && fromOthers_.pop(event); --count) {
    work_.push_back(event);
  }
  TakeHostWrites();
  // The audio path's events wait behind what came earlier from elsewhere; without room they wait for the next block.
  const size_t own = std::min(fromAudio_.size(), room());
  work_.insert(work_.end(), fromAudio_.begin(), fromAudio_.begin() + static_cast<ptrdiff_t>(own));
  fromAudio_.erase(fromAudio_.begin(), fromAudio_.begin() + static_cast<ptrdiff_t>(own));

  int32_t previous = 0, lastNoteOff = -1;
  auto late = work_.begin();
  for (; late != work_.end(); ++late) {
    int32_t offset = std::max(late->offset, 0);
    if (IsKind(*late, ChannelMessage::kNoteOn)) offset = std::max(offset, lastNoteOff + 1);
    if (IsKind(*late, ChannelMessage::kNoteOff)) lastNoteOff = offset;
    late->offset = previous = std::max(offset, previous);
    if (late->offset >= frames) break;
  }
  carryOver_.assign(late, work_.end());
  for (ConductorEvent& carried : carryOver_) carried.offset = 0;
  work_.erase(late, work_.end());
}

void CBlockPlayer::TakeHostWrites() {
  int32_t slot = 0;
  while (hostQueue_ && work_.size() < kBlockReserve && hostQueue_->pop(slot)) {
    HostSlot& source = hostSlots_[slot];
    // Reading the flag's last setter makes its value visible; a newer value queues the slot again.
    source.queued.exchange(false, std::memory_order_acq_rel);
    work_.push_back({0, ParameterWrite{source.address.load(std::memory_order_relaxed),
                                       source.value.load(std::memory_order_relaxed)}});
  }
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
