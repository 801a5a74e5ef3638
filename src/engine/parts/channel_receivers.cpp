/*
 * Filters channel messages by the receive switches, records pressure, bend and controllers in the
 * channel's timbre state, and passes controllers and program changes on to the parts that
 * PartHandlers finds on the channel. Pressure and bend stop at the timbre state. Bank selects on a
 * control channel are latched until a program change uses them to pick a performance.
 * CacheControlChannels must follow changes of the system block, and ResetChannelReceivers those of
 * the sound mode, because the control channels, two system switches and the mode are held here as
 * copies.
 */
#include "engine/parts/channel_receivers.h"

#include <algorithm>

#include "engine/params/block_edit.h"
#include "engine/parts/part_layout.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

constexpr uint16_t kDeselected = 0x8000;

// Both masks also drop bit 15, which selects this number again while the other kind is marked.
// From 0xFF7F, MSB 0 gives 0x007F and LSB 1 then gives 0x0001.
void SelectNumber(uint16_t& selected, uint16_t& other, bool msb, uint8_t value) {
  selected = static_cast<uint16_t>(msb ? (selected & 0x007F) | value << 8 : (selected & 0x7F00) | value);
  other |= kDeselected;
}

}  // namespace

// With its switch off, a message is still taken until the value is back at rest, so that nothing sticks.
void ChannelReceivers::Receive(MdwWord word) {
  const int channel = word.channel();
  TimbreState& timbre = Timbre(channel);
  switch (word.type()) {
    case status::kPolyPressure:
      // The maximum covers all keys, so with the switch off messages pass until the last pressed
      // key is back at 0.
      if (Receives(channel, Switch::kPolyPressure) || timbre.polyPressureMaximum != 0) {
        PolyPressure(channel, word.data1, word.data2);
      }
      break;
    case status::kChannelPressure:
      if (Receives(channel, Switch::kPressure) || timbre.channelPressure != 0) timbre.channelPressure = word.data1;
      break;
    case status::kPitchBend:
      if (Receives(channel, Switch::kBend) || timbre.bend != TimbreState::kBendCentre) {
        timbre.bend = static_cast<uint16_t>(word.data2 << 7 | word.data1);
      }
      break;
    case status::kControlChange:
      if (AcceptsController(channel, word.data1, word.data2)) ControlChange(channel, word.data1, word.data2);
      break;
    case status::kProgramChange:
      if (rxProgramChange_) ProgramChange(channel, word.data1);
      break;
  }
}

// The performance and the multi have one block of switches for each channel; the other views receive everything.
bool ChannelReceivers::Receives(int channel, Switch which) const {
  const EnsembleLayout* ensemble = PartLayoutOf(soundMode_).ensemble;
  if (!ensemble) return true;
  return context_.memory.Select(ensemble->partMidi, channel)[ensemble->partMidi.first + static_cast<int>(which)];
}

bool ChannelReceivers::AcceptsController(int channel, int controller, int value) const {
  const auto& stored = Timbre(channel).controllers;
  switch (controller) {
    case cc::kBankMsb:
    case cc::kBankLsb: return rxBankSelect_ && Receives(channel, Switch::kBank);
    case cc::kModulation: return Receives(channel, Switch::kModulation) || stored[controller] != 0;
    case cc::kVolume: return Receives(channel, Switch::kVolume);
    case cc::kPan: return Receives(channel, Switch::kPan);
    case cc::kExpression: return Receives(channel, Switch::kExpression);
    case cc::kHold:
    // With the switch off, a pedal may fall but not rise: from a stored 127 the value 0 passes,
    // from a stored 0 the value 64 does not.
    case cc::kSostenuto: return Receives(channel, Switch::kHold) || value <= stored[controller];
    default: return true;
  }
}

ChannelReceivers::ControlChannel* ChannelReceivers::ControlChannelOn(int channel) {
  if (soundMode_ == sound_mode::kPatch) return nullptr;
  ControlChannel& control = soundMode_ == sound_mode::kPerformance ? performanceControl_ : multiControl_;
  return control.channel == channel ? &control : nullptr;
}

void ChannelReceivers::PolyPressure(int channel, int key, uint8_t value) {
  TimbreState& timbre = Timbre(channel);
  timbre.polyPressure[key] = value;
  timbre.polyPressureMaximum = std::ranges::max(timbre.polyPressure);
}

void ChannelReceivers::ControlChange(int channel, int controller, uint8_t value) {
  if (ControlChannel* control = ControlChannelOn(channel)) {
    if (controller == cc::kBankMsb) control->bankMsb = value;
    if (controller == cc::kBankLsb) control->bankLsb = value;
  }
  EnterData(channel, controller, value);
  // The reset runs before the store and before the parts are told, so their handlers find the
  // channel state already reset.
  if (controller == cc::kResetAllControllers && value == 0) ResetChannelControllers(channel);
  Timbre(channel).StoreController(controller, value);
  handlers_.ForEachPartOn(channel, [&](CPrmPartInfo& part) { part.ControlChange(controller, value); });
}

void ChannelReceivers::EnterData(int channel, int controller, uint8_t value) {
  DataEntry& entry = entries_[channel];
  switch (controller) {
    case cc::kNrpnLsb:
    case cc::kNrpnMsb: SelectNumber(entry.nrpn, entry.rpn, controller == cc::kNrpnMsb, value); break;
    case cc::kRpnLsb:
    case cc::kRpnMsb: SelectNumber(entry.rpn, entry.nrpn, controller == cc::kRpnMsb, value); break;
    case cc::kDataEntryMsb:
    case cc::kDataEntryLsb:
      // A new MSB clears the LSB: MSB 2 gives 256, and LSB 5 after it gives 261. Parts are told
      // after either byte and get both numbers, where a set top bit marks the one not selected.
      entry.data = static_cast<uint16_t>(controller == cc::kDataEntryMsb ? value << 7 : (entry.data & 0x3F80) | value);
      handlers_.ForEachPartOn(channel, [&](CPrmPartInfo& part) {
        part.RpnData(entry.rpn, entry.data);
        part.NrpnData(entry.nrpn, entry.data);
      });
      break;
  }
}

void ChannelReceivers::ProgramChange(int channel, uint8_t program) {
  const ControlChannel* control = ControlChannelOn(channel);
  // A performance select uses the message up, and does so even when the channel's own program
  // switch is off.
  if ((control && SelectPerformance(*control, program)) || !Receives(channel, Switch::kProgram)) return;
  handlers_.ForEachPartOn(channel, [&](CPrmPartInfo& part) { part.ProgramChange(program); });
}

// False when the latched bank holds something else, which makes the message one for the parts.
bool ChannelReceivers::SelectPerformance(const ControlChannel& control, uint8_t program) {
  const int bankMsb = &control == &performanceControl_ ? QORTP_PERF_BANK_MSB : QORTP_SAVED_BANK_MSB;
  ParamBlockEdit edit(context_, {&kSoundModeBlock});
  if (control.bankMsb) {
    const SoundSelect select{program, *control.bankMsb, control.bankLsb};
    // The edit is still untouched when this gives up, and the program change then goes to the
    // parts.
    if (ClassifySoundSource(ResolveSoundSelect(select, context_.waves)) != SoundGroup::kPerformance) return false;
    edit.SetSoundSelect(bankMsb, select);
  } else {
    // Without a latched bank the stored one stays and just the program changes. The offset is
    // measured on the performance's parameters and used for both selects, so the two must be laid
    // out alike.
    edit.SetParam(bankMsb + (QORTP_PERF_PROGRAM - QORTP_PERF_BANK_MSB), program);
  }
  edit.Commit();
  return true;
}

void ChannelReceivers::CacheControlChannels() {
  const ParamBlockRef system = context_.memory.SelectSystem48();
  performanceControl_.channel = system[QORC_PERF_CTRL_CHANNEL];
  multiControl_.channel = system[QORC_MULTI_CTRL_CHANNEL];
  rxProgramChange_ = system[QORC_RX_PROGRAM];
  rxBankSelect_ = system[QORC_RX_BANK];
}

void ChannelReceivers::ResetChannelReceivers(uint8_t changes) {
  // With the latch dropped, the next program change keeps the bank in the block, unless a new bank
  // select comes first.
  if (changes & (sound_mode_change::kPerformanceSelect | sound_mode_change::kMode)) performanceControl_.bankMsb.reset();
  if (!(changes & sound_mode_change::kMode)) return;
  multiControl_ = {multiControl_.channel};
  soundMode_ = context_.memory.GetSoundMode();
  for (uint8_t channel = 0; channel < kMidiChannelCount; ++channel) {
    Timbre(channel) = {};
    // The assignment above wipes the channel number as well, so it is set again.
    Timbre(channel).channel = channel;
  }
  ResetAllControllers();
}

void ChannelReceivers::ResetChannelControllers(int channel) {
  Timbre(channel).ResetControllers();
  // Both numbers return to 0x7F7F, while the entered data value survives.
  entries_[channel] = {.data = entries_[channel].data};
}

void ChannelReceivers::ResetAllControllers() {
  for (int channel = 0; channel < kMidiChannelCount; ++channel) ResetChannelControllers(channel);
}

}  // namespace qvl
