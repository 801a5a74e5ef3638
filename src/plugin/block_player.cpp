#include "plugin/block_player.h"

#include <algorithm>

#include "engine/denormal_guard.h"
#include "engine/kernel/touched_memory.h"
#include "engine/parts/timbre_state.h"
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
  // Every page that the audio thread writes is touched here, so that none is first touched in a block.
  for (auto* queue : {&work_, &carryOver_}) queue->resize(kBlockReserve);
  fromAudio_.resize(kQueueCapacity);
  fromAudio_.clear();
  TouchSlots(fromOthers_);
}

CBlockPlayer::ChangedRecords::ChangedRecords(size_t count)
    : capacity_(std::max<size_t>(count, 1)),
      cells_(std::make_unique<Cell[]>(capacity_)),
      queued_(std::make_unique<std::atomic<bool>[]>(capacity_)) {
  for (size_t cell = 0; cell < capacity_; ++cell) cells_[cell].position.store(cell, std::memory_order_relaxed);
}

// A record is queued only when it is not queued already, and the audio thread frees its cell before it lets the record
// be queued again. So no more are queued than there are cells, and the cell at the claimed position is always free, or
// about to be seen free.
void CBlockPlayer::ChangedRecords::add(int record) {
  if (queued_[record].exchange(true, std::memory_order_acq_rel)) return;
  const uint64_t position = tail_.fetch_add(1, std::memory_order_relaxed);
  Cell& cell = cells_[position % capacity_];
  while (cell.position.load(std::memory_order_acquire) != position) {
  }
  cell.record = record;
  cell.position.store(position + 1, std::memory_order_release);
}

template <typename Take>
void CBlockPlayer::ChangedRecords::take(size_t most, Take&& take) {
  for (; most > 0; --most) {
    Cell& cell = cells_[head_ % capacity_];
    // A cell that is claimed but not yet filled holds back the rest until a later block.
    if (cell.position.load(std::memory_order_acquire) != head_ + 1) return;
    const int record = cell.record;
    cell.position.store(head_ + capacity_, std::memory_order_release);
    ++head_;
    // Reading the flag's last setter makes its value visible; a newer value queues the record again.
    queued_[record].exchange(false, std::memory_order_acq_rel);
    take(record);
  }
}

void CBlockPlayer::setParameters(std::vector<int32_t> addresses, uint32_t version) {
  records_ = std::make_unique<Record[]>(addresses.size());
  delivered_ = std::make_unique<uint32_t[]>(addresses.size());
  for (size_t record = 0; record < addresses.size(); ++record) {
    records_[record].address = addresses[record];
    records_[record].state.store(Pack(version, 0), std::memory_order_relaxed);
    delivered_[record] = version;
  }
  changed_ = std::make_unique<ChangedRecords>(addresses.size());
}

ParameterWrite CBlockPlayer::Store(int record, int32_t value) {
  std::atomic<uint64_t>& state = records_[record].state;
  uint64_t old = state.load(std::memory_order_relaxed), next = 0;
  do {
    next = Pack(VersionIn(old) + 1, value);
  } while (!state.compare_exchange_weak(old, next, std::memory_order_acq_rel, std::memory_order_relaxed));
  return WriteOf(record, next);
}

CBlockPlayer::Batch::Batch(CBlockPlayer& player) : player_(player) {
  const std::lock_guard lock(player_.producersMutex_);
  if (player_.batchDepth_++ == 0) player_.sealed_ = player_.staged_.size();
}

CBlockPlayer::Batch::~Batch() {
  const std::lock_guard lock(player_.producersMutex_);
  if (--player_.batchDepth_ == 0) player_.PublishLocked();
}

void CBlockPlayer::push(ConductorEvent event) {
  const std::lock_guard lock(producersMutex_);
  // What the ring has taken makes room at the front, once it is worth the move.
  if (stagedHead_ == staged_.size() || stagedHead_ >= kQueueCapacity) {
    staged_.erase(staged_.begin(), staged_.begin() + static_cast<ptrdiff_t>(stagedHead_));
    sealed_ -= std::min(sealed_, stagedHead_);
    stagedHead_ = 0;
  }
  staged_.push_back(event);
  PublishLocked();
}

// The state first, so that its version orders this write among all others of the parameter.
void CBlockPlayer::write(int record, int32_t value) { push({0, Store(record, value)}); }

// One release of the ring's write index hands over all that fits. An open batch holds back what was staged since it
// opened, but not what was staged before.
void CBlockPlayer::PublishLocked() {
  const size_t end = batchDepth_ > 0 ? sealed_ : staged_.size();
  if (stagedHead_ < end) stagedHead_ += fromOthers_.push(staged_.data() + stagedHead_, end - stagedHead_);
  anyStaged_.store(stagedHead_ < end, std::memory_order_relaxed);
}

// The rest of what was staged reaches the engine without another thread's help. A producer that holds the lock
// publishes itself, so the audio thread never needs to wait for it.
void CBlockPlayer::PublishFromAudio() {
  if (!anyStaged_.load(std::memory_order_relaxed) || !producersMutex_.try_lock()) return;
  PublishLocked();
  producersMutex_.unlock();
}

void CBlockPlayer::pushFromAudio(ConductorEvent event) {
  if (fromAudio_.size() < fromAudio_.capacity()) fromAudio_.push_back(event);
}

void CBlockPlayer::writeFromAudio(int record, int32_t value, int32_t offset) {
  if (hasRoomFromAudio(1)) pushFromAudio({offset, Store(record, value)});
}

// Two threads of the host may write at once, and the one that took the older version may reach the slot last, so a
// write enters the slot unless the slot holds a later one. Their ages are counted back from the state's version, which
// is never behind either: the slot's may be 2^31 versions or more behind, after that many writes from the editor or a
// controller, where comparing the two versions alone would take it for the newer.
void CBlockPlayer::writeFromHost(int record, int32_t value) {
  if (!records_) return;
  const ParameterWrite write = Store(record, value);
  Record& parameter = records_[record];
  const uint64_t word = Pack(write.version, value);
  uint64_t held = parameter.hostWrite.load(std::memory_order_acquire);
  const auto heldIsOlder = [&] {
    const uint32_t now = VersionIn(parameter.state.load(std::memory_order_acquire));
    return now - VersionIn(held) >= now - write.version;
  };
  while (heldIsOlder() &&
         !parameter.hostWrite.compare_exchange_weak(held, word, std::memory_order_release, std::memory_order_acquire)) {
  }
  changed_->add(record);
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
    stagedHead_ = sealed_ = 0;
    anyStaged_ = false;
  }
  Discard();
}

void CBlockPlayer::Discard() {
  carryCount_ = 0;
  fromAudio_.clear();
  fromOthers_.consume_all([](const ConductorEvent&) {});
  if (changed_) changed_->take(SIZE_MAX, [](int) {});
  allSoundOffRequested_ = false;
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
  const auto end = work_.begin() + static_cast<ptrdiff_t>(workCount_);
  for (auto event = work_.begin(); event != end;) {
    const int32_t frame = event->offset;
    TickBefore(frame * kTimePerFrame + 1);
    RenderUpTo(frame);
    const bool wasSilent = activeNotes_ == 0;
    for (; event != end && event->offset == frame; ++event) {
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
  workCount_ = std::exchange(carryCount_, 0);
  PublishFromAudio();
  workCount_ += fromOthers_.pop(work_.data() + workCount_, kBlockReserve - workCount_);
  if (workCount_ < kBlockReserve && allSoundOffRequested_.exchange(false, std::memory_order_acquire)) {
    work_[workCount_++] = {0, ChannelMessage(ChannelMessage::kControlChange, cc::kAllSoundOff, 0)};
  }
  TakeHostWrites();
  // The audio path's events wait behind what came earlier from elsewhere; without room they wait for the next block.
  const size_t own = std::min(fromAudio_.size(), kBlockReserve - workCount_);
  std::copy_n(fromAudio_.begin(), own, work_.begin() + static_cast<ptrdiff_t>(workCount_));
  workCount_ += own;
  fromAudio_.erase(fromAudio_.begin(), fromAudio_.begin() + static_cast<ptrdiff_t>(own));

  int32_t previous = 0, lastNoteOff = -1;
  size_t late = 0;
  for (; late < workCount_; ++late) {
    ConductorEvent& event = work_[late];
    int32_t offset = std::max(event.offset, 0);
    if (IsKind(event, ChannelMessage::kNoteOn)) offset = std::max(offset, lastNoteOff + 1);
    if (IsKind(event, ChannelMessage::kNoteOff)) lastNoteOff = offset;
    event.offset = previous = std::max(offset, previous);
    if (event.offset >= frames) break;
  }
  for (size_t event = late; event < workCount_; ++event) carryOver_[carryCount_++] = {0, work_[event].content};
  workCount_ = late;
}

// A host value goes to the engine with its own version, not as the state holds it now: a learned controller's writes
// that the state took after it wait behind it in this block, at their own frames, and win by their versions there.
void CBlockPlayer::TakeHostWrites() {
  if (!changed_) return;
  changed_->take(kBlockReserve - workCount_, [this](int record) {
    work_[workCount_++] = {0, WriteOf(record, records_[record].hostWrite.load(std::memory_order_acquire))};
  });
}

// A write older than the one the engine has would undo a newer one: the state took them the other way round.
void CBlockPlayer::Deliver(const ParameterWrite& write) {
  uint32_t& delivered = delivered_[write.record];
  if (!IsNewer(write.version, delivered)) return;
  delivered = write.version;
  engine_->SetParameterByAddress(write.address, write.value);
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
