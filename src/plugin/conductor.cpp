#include "plugin/conductor.h"

#include <algorithm>
#include <cstdlib>

#include "engine/kernel/touched_memory.h"
#include "general/ui_thread_timer.h"
#include "patches/patch_manager.h"
#include "plugin/state_chunk.h"

namespace qvl {
namespace {

// These messages only light the editor's keys and teach it controllers. When no tick collects them, as in a fast
// bounce, the surplus is dropped.
constexpr size_t kMessageCapacity = 8192;

}  // namespace

// The audio path fills the messages' ring, so each of its pages is touched here first.
CVst2Conductor::CVst2Conductor(IHostAutomation& host) : host_(host), pendingMessages_(kMessageCapacity) {
  TouchSlots(pendingMessages_);
}

void CVst2Conductor::attach(CZelModuleInstance& instance, std::unique_ptr<AWaveGen> engine) {
  engine->Start();
  engine_ = std::move(engine);
  instance_ = &instance;
  map_.build(instance.context);
  bufferBehind_ = std::make_unique<std::atomic<bool>[]>(map_.recordCount());
  std::vector<int32_t> addresses(map_.recordCount());
  for (int record = 0; record < map_.recordCount(); ++record) addresses[record] = map_[record].address;
  player_.setParameters(std::move(addresses));

  // Nobody listens yet, so the host does not take the first patch for an edit.
  CPatchManager::Instance().LoadPatch(instance, false);
  instance.context.ClearChanges();
  player_.clear();
  {
    const CBlockPlayer::Batch batch(player_);
    for (int record = 0; record < map_.recordCount(); ++record) SendToEngine(record);
  }

  player_.setEngine(engine_.get());
  bufferHandler_.emplace(instance.context, *this);
  GetConductorRegistry().conductors[&instance] = this;
  CUiThreadTimer::Instance().push(this);
}

void CVst2Conductor::detach() {
  EndGesture();
  CUiThreadTimer::Instance().remove(this);
  GetConductorRegistry().conductors.erase(instance_);
  bufferHandler_.reset();
  player_.setEngine(nullptr);
  player_.clear();
  engine_.reset();
  map_.clear();
  instance_ = nullptr;
}

void CVst2Conductor::setParameter(int index, float value) {
  const int record = map_.findByHostIndex(index);
  if (record == kNone) return;
  player_.writeFromHost(record, map_[record].clamp(map_[record].denormalise(value)));
  MarkForBuffer(record);
}

float CVst2Conductor::getParameter(int index) const {
  const int record = map_.findByHostIndex(index);
  return record == kNone ? 0 : map_[record].normalise(currentNumber(record));
}

void CVst2Conductor::pushMidiEvent(ChannelMessage message, int32_t offset) {
  // A learned controller reaches the engine twice: as its parameter, and as itself. Beyond the audio path's reserve
  // neither does, and so the state does not take its value either.
  const int record = message.kind == ChannelMessage::kControlChange ? map_.findByController(message.data1) : kNone;
  if (!player_.hasRoomFromAudio(record == kNone ? 1 : 2)) return;
  if (record != kNone) {
    const float normalised = map_[record].controllerToNormalised(message.data2);
    player_.writeFromAudio(record, map_[record].clamp(map_[record].denormalise(normalised)), offset);
    MarkForBuffer(record);
  }
  player_.pushFromAudio({offset, message});
  pendingMessages_.push(message);
}

// After the state took the number, so that a timer that sees the flag reads it.
void CVst2Conductor::MarkForBuffer(int record) {
  // The control that the user is holding is not pulled away: the engine and the host have the host's number until the
  // drag's next step, and the control shows the state once the drag ends.
  if (record == gestureRecord_) return;
  bufferBehind_[record] = true;
  anyBufferBehind_ = true;
}

void CVst2Conductor::SendToEngine(int record) { player_.write(record, BufferNumber(record)); }

// A bank may hold any bytes, so the engine and the host get the number clamped.
int32_t CVst2Conductor::BufferNumber(int record) const { return map_[record].clamp(map_[record].buffer->GetNumber()); }

void CVst2Conductor::onBufferChanged(CZelValue& value, bool endOfGesture) {
  const CBufferAccessor& buffers = GetBufferAccessor(instance_->context);
  if (&value == buffers.note) {
    for (const auto [note, velocity] : value.GetEvents()) {
      const int kind = velocity > 0 ? ChannelMessage::kNoteOn : ChannelMessage::kNoteOff;
      player_.push({0, ChannelMessage(kind, note, std::abs(velocity))});
    }
  } else if (&value == buffers.allSoundOff) {
    pushAllSoundOff();
  } else if (&value == buffers.writePatch) {
    automationBypass_ = value.GetNumber() % 2 == 0;
  }
  // A name's text has no record of its own, but each of its characters has one. A patch, undo and a bank announce both
  // the text and its characters, in either order, so a character, which the engine ignores, is written only where the
  // state lacks it: each reaches the state once. Any other parameter is written whatever the state holds, since the
  // engine may act on an equal number too.
  for (const int record : map_.recordsWithin(value.GetAbsoluteRange())) {
    if (!map_[record].inText || player_.value(record) != BufferNumber(record)) ReportEdit(record);
  }
  if (endOfGesture) EndGesture();
}

void CVst2Conductor::ReportEdit(int record) {
  SendToEngine(record);
  const int index = map_[record].hostIndex;
  if (index == kNone) return;
  if (!automationBypass_ && gestureRecord_ == kNone) {
    gestureRecord_ = record;
    host_.beginEdit(index);
  }
  host_.automate(index, getParameter(index));
}

// The host may have answered the drag with values of its own, which the control, held still until now, is to show. A
// host value that comes after the exchange marks the buffer itself.
void CVst2Conductor::EndGesture() {
  const int record = gestureRecord_.exchange(kNone);
  if (record == kNone) return;
  host_.endEdit(map_[record].hostIndex);
  if (player_.value(record) != map_[record].buffer->GetNumber()) MarkForBuffer(record);
}

void CVst2Conductor::idle() {
  if (!instance_) return;
  bufferHandler_->SetReporting(false);
  ShowStateInBuffers();
  ApplyHostMessages();
  bufferHandler_->SetReporting(true);

  CZelModuleContext& context = instance_->context;
  if (context.GetChanges().empty()) return;
  context.ShowChanges();
}

void CVst2Conductor::ShowStateInBuffers() {
  if (!anyBufferBehind_.exchange(false)) return;
  for (int record = 0; record < map_.recordCount(); ++record) {
    std::atomic<bool>& behind = bufferBehind_[record];
    if (behind && behind.exchange(false)) {
      instance_->context.SetNumber(*map_[record].buffer, player_.value(record), true);
    }
  }
}

void CVst2Conductor::ApplyHostMessages() {
  const auto& midiStructs = instance_->context.GetMidiStructs();
  pendingMessages_.consume_all([&](const ChannelMessage& message) {
    const auto [kind, data1, data2] = message;
    if (!midiStructs.empty()) midiStructs.front()->ReceiveChannelMessage(kind, data1, data2);
    if (kind == ChannelMessage::kControlChange) map_.learnCc(data1);
  });
}

std::vector<uint8_t> CVst2Conductor::buildChunk() {
  idle();
  return BuildChunk(map_, player_);
}

// The chunk's writes reach the audio thread together.
void CVst2Conductor::applyChunk(std::span<const uint8_t> chunk) {
  idle();
  const CBlockPlayer::Batch batch(player_);
  if (instance_) ApplyChunk(chunk, map_, instance_->context);
}

}  // namespace qvl
