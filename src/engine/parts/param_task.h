// The parameter task. It keeps the parts, their channels and the cached system switches in step with the parameter
// memory, and receives every MIDI message but the notes. It commits blocks itself; the events that this posts wait in
// its stream, so it never recurses. Domain lock held.
#pragma once

#include "engine/kernel/kernel.h"
#include "engine/midi/message_stream.h"
#include "engine/parts/channel_receivers.h"
#include "engine/sysex/exchange_receiver.h"

namespace qvl {

class CParamTask final : private CPRMHClient, private CMDWRxStm, private TaskBody {
 public:
  CParamTask(Kernel& kernel, EditContext& context, Parts& parts);

  void StartParamTask() { context_.hub.AttachParamHubClient(*this); }

  // Commits the system blocks and announces the records, so that every task builds its state from the memory.
  void InitParameterMemory();

  CPrmExcRx& exchange() { return exchange_; }

 private:
  void Accept(const MdwMessage& message) override;
  void RunTask(uint32_t flags) override;
  void Receive(const MdwMessage& message) override;

  void DispatchParamEvent(ParamEvent event);
  void OnSoundModeBlock(uint8_t changes);
  void ResetMasterValues();
  void RefreshPatchPart(int part, bool reset);
  void LoadSystemSelects(uint8_t changes);
  void OnSystemCommon();
  void OnPart(int kind, int part, uint8_t changes);
  void LoadPerformanceSlots(uint8_t changes);
  void OnPerformanceController(uint8_t changes);
  void ReloadView(int kind);

  EditContext& context_;
  ParameterMemory& memory_;
  Parts& parts_;
  PartHandlers handlers_;
  ChannelReceivers receivers_;
  CPrmExcRx exchange_;
};

}  // namespace qvl
