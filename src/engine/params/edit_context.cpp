/*
 * Copies system settings out of their blocks into plain members, and sends program changes as
 * those settings allow.
 */
#include "engine/params/edit_context.h"

#include "engine/parts/timbre_state.h"
#include "tables/param_numbers.h"

namespace qvl {

void SystemSwitches::CacheSystemSwitches(const ParamBlockRef& systemCommon) {
  deviceId = static_cast<uint8_t>(systemCommon[QORC_DEVICE_ID]);
  rxSysEx = systemCommon[QORC_RX_SYSEX];
  rxGm1SystemOn = systemCommon[QORC_RX_GM1_ON];
  rxGm2SystemOn = systemCommon[QORC_RX_GM2_ON];
  rxHbReset = systemCommon[QORC_RX_HB_RESET];
  editEcho = systemCommon[QORC_EDIT_ECHO];
  // TransmitSelects uses the bit number of a select as the index here, so the order must stay
  // performance, part 1, part 2.
  selectChannels = {systemCommon[QORC_PERF_CTRL_CHANNEL], systemCommon[QORC_PART1_CHANNEL],
                    systemCommon[QORC_PART2_CHANNEL]};
}

void SystemSwitches::CacheTransmitSwitches(const ParamBlockRef& systemController) {
  txProgramChange = systemController[SYSCTL_TX_PROGRAM];
  txBankSelect = systemController[SYSCTL_TX_BANK];
}

void EditContext::SendProgramChangeOut(SoundSelect select, int channel) const {
  if (channel >= kMidiChannelCount || !switches.txProgramChange) return;
  const auto send = [&](uint8_t type, uint8_t data1, uint8_t data2) {
    midiOut.WriteMidiOutShort({static_cast<uint8_t>(type | channel), data1, data2, kInternalPort});
  };
  // The bank goes first because a receiver applies it at the next program change. On channel 2,
  // counted from 0, the status bytes are B2h, B2h and C2h.
  if (switches.txBankSelect) {
    send(status::kControlChange, cc::kBankMsb, select.bankMsb);
    send(status::kControlChange, cc::kBankLsb, select.bankLsb);
  }
  send(status::kProgramChange, select.program, 0);
}

}  // namespace qvl
