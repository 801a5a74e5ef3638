#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "editor/buffer_handler_a.h"
#include "general/timer.h"
#include "plugin/automation_map.h"
#include "plugin/block_player.h"

namespace qvl {

// The host, as one who records automation. Called with the UI lock held.
class IHostAutomation {
 public:
  virtual void beginEdit(int index) = 0;
  virtual void automate(int index, float value) = 0;
  virtual void endEdit(int index) = 0;

 protected:
  ~IHostAutomation() = default;
};

// Stands between the host, the editor's buffers and the engine, and keeps the three in step. What the host sends goes
// to the engine with the next block and to the buffers with the next timer tick. What the editor changes goes to the
// engine and to the host's automation. The block player's state is the one copy of each value: the engine follows it,
// the host reads it, a saved project keeps it, and the buffers show it.
class CVst2Conductor final : public IConductor, public GT::ITimerHandler {
 public:
  explicit CVst2Conductor(IHostAutomation& host);

  // With the UI lock held, and not while a block is being processed. Attaching starts the engine and loads the
  // current patch.
  void attach(CZelModuleInstance& instance, std::unique_ptr<AWaveGen> engine);
  void detach();

  // From any thread, the audio thread included, without a lock. An index that is no parameter's does nothing, and reads
  // as 0.
  const CAutomationMap& automationMap() const { return map_; }
  void setParameter(int index, float value);
  float getParameter(int index) const;
  int32_t currentNumber(int record) const { return player_.value(record); }
  // On the audio path, ahead of the block that the message is for.
  void pushMidiEvent(ChannelMessage message, int32_t offset);
  // From any thread, without a lock.
  void pushAllSoundOff() { player_.requestAllSoundOff(); }
  void setHostRate(int32_t rate) { player_.setHostRate(rate); }

  // On the audio thread.
  void process(float* const* outputs, int32_t frames, std::optional<double> tempo) {
    player_.process(outputs, frames, tempo);
  }

  // With the UI lock held, like all that follows. The chunk holds the state's values; the buffers are brought up to
  // date with them first, so that the editor shows what is saved.
  std::vector<uint8_t> buildChunk();
  void applyChunk(std::span<const uint8_t> chunk);
  // Brings the buffers up to date with what the host has sent.
  void idle();

  void OnTimer() override { idle(); }
  void onBufferChanged(CZelValue& value, bool endOfGesture) override;
  bool isAutomationBypassed() const override { return automationBypass_; }
  IControllerMap& controllerMap() override { return map_; }
  float readPeak(int channel) override { return engine_->ReadPeak(channel); }

 private:
  static constexpr int kNone = CAutomationMap::kNone;

  // Tells the timer that the buffer of the parameter has yet to show the state's value.
  void MarkForBuffer(int record);
  void SendToEngine(int record);
  // The buffer's number as the state takes it.
  int32_t BufferNumber(int record) const;
  void ReportEdit(int record);
  void EndGesture();
  // Gives each marked buffer the state's number, whether a host value, a learned controller or a drag's end left it
  // behind.
  void ShowStateInBuffers();
  void ApplyHostMessages();

  IHostAutomation& host_;
  CZelModuleInstance* instance_ = nullptr;
  std::optional<CBufferHandlerA> bufferHandler_;
  std::unique_ptr<AWaveGen> engine_;
  CAutomationMap map_;
  CBlockPlayer player_;

  std::unique_ptr<std::atomic<bool>[]> bufferBehind_;  // By record: whether its buffer has yet to show the state.
  std::atomic<bool> anyBufferBehind_ = false;
  boost::lockfree::spsc_queue<ChannelMessage> pendingMessages_;  // From the audio path to the timer.

  bool automationBypass_ = false;
  std::atomic<int> gestureRecord_ = kNone;  // The parameter that the host has been told is being edited.
};

}  // namespace qvl
