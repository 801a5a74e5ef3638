// The sixteen channels of the MIDI input, for everything but notes: they apply the receive switches, keep the timbre
// states, assemble RPN and NRPN data, and pass messages on to the parts that listen. Parameter task.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/params/edit_context.h"
#include "engine/parts/part_handlers.h"

namespace qvl {

class ChannelReceivers {
 public:
  ChannelReceivers(EditContext& context, Parts& parts, PartHandlers& handlers)
      : context_(context), parts_(parts), handlers_(handlers) {}

  void Receive(MdwWord word);

  void CacheControlChannels();
  // `changes` are those of a commit of the sound-mode block.
  void ResetChannelReceivers(uint8_t changes);
  void ResetChannelControllers(int channel);
  void ResetAllControllers();

 private:
  // The receive switches of a part MIDI block, in its order.
  enum class Switch {
    kProgram,
    kBank,
    kBend,
    kPolyPressure,
    kPressure,
    kModulation,
    kVolume,
    kPan,
    kExpression,
    kHold
  };

  // A parameter number has its MSB in the high byte; the top bit is set while the other kind is selected.
  struct DataEntry {
    uint16_t rpn = 0x7F7F;
    uint16_t nrpn = 0x7F7F;
    uint16_t data = 0;
  };

  // A channel on which program changes select performances.
  struct ControlChannel {
    int channel = kMidiChannelCount;
    std::optional<uint8_t> bankMsb;
    uint8_t bankLsb = 0;
  };

  bool Receives(int channel, Switch which) const;
  bool AcceptsController(int channel, int controller, int value) const;
  ControlChannel* ControlChannelOn(int channel);
  void PolyPressure(int channel, int key, uint8_t value);
  void ControlChange(int channel, int controller, uint8_t value);
  void EnterData(int channel, int controller, uint8_t value);
  void ProgramChange(int channel, uint8_t program);
  bool SelectPerformance(const ControlChannel& control, uint8_t program);
  TimbreState& Timbre(int channel) const { return parts_.GetTimbreState(channel); }

  EditContext& context_;
  Parts& parts_;
  PartHandlers& handlers_;
  std::array<DataEntry, kMidiChannelCount> entries_;
  int soundMode_ = sound_mode::kPatch;
  ControlChannel performanceControl_;  // In performance mode.
  ControlChannel multiControl_;        // In the modes above it.
  bool rxProgramChange_ = true;
  bool rxBankSelect_ = true;
};

}  // namespace qvl
