#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "plugin/chunk_buffers.h"
#include "plugin/conductor.h"
#include "plugin/editor_view.h"
#include "plugin/host_interface.h"

namespace qvl {

// One instance of the instrument, as the host sees it. It answers the host's calls and leaves the work to its
// conductor. Audio, events, parameters and names are served without the UI lock, so a host may ask for them on any
// thread.
//
// If the module did not load or the instance did not open, it stays silent and has no parameters.
class CVst2Processor final : private IHostAutomation {
 public:
  // The instance deletes itself when the host closes it. Null when memory runs out.
  static vst::Effect* createEffectInstance(vst::Dispatcher host);

 private:
  explicit CVst2Processor(vst::Dispatcher host);
  ~CVst2Processor();

  static CVst2Processor& Of(vst::Effect* effect) { return *static_cast<CVst2Processor*>(effect->object); }
  static intptr_t Dispatch(vst::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t Answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t AnswerWithUiLock(int32_t opcode, intptr_t value, void* ptr);
  intptr_t AnswerForEditor(int32_t opcode, const HostKey& key, void* ptr);
  intptr_t CallHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, float opt = 0);

  void open();
  void close();
  void processEvents(const vst::EventList& events);
  void processReplacing(float* const* outputs, int32_t frames);
  std::string ParameterText(int32_t opcode, int index) const;

  void beginEdit(int index) override { CallHost(vst::kHostBeginEdit, index); }
  void automate(int index, float value) override { CallHost(vst::kHostAutomate, index, 0, value); }
  void endEdit(int index) override { CallHost(vst::kHostEndEdit, index); }

  vst::Effect effect_{};
  vst::Dispatcher host_;
  CVst2Conductor conductor_{*this};
  bool moduleLoaded_ = false;
  CZelModuleInstance* moduleInstance_ = nullptr;
  std::optional<CVst2View> editor_;
  ChunkBuffers chunks_;  // Under the UI lock.
};

}  // namespace qvl
