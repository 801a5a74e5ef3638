/*
 * Keeps the switch state of each unit and turns it, with levels and routing, into mixer words.
 * SetSwitch() and SetEnable() each change their own part of the state, and WriteSwitch() opens an
 * effect only when both agree. ApplyDefaults() has to run first: until then kSoundChange holds the
 * switches and weaker callers are refused.
 */
#include "effects/control/mix_control.h"

#include "effects/writers/curves.h"

namespace qvl::fx {
namespace {

using namespace mix;

constexpr int kFullLevel = 127;
constexpr int kDefaultGainRow = 12;

struct SwitchWords {
  int on, bypass;
};

// Indexed by EffectUnit, so the rows must keep the order of that enum.
constexpr std::array<SwitchWords, kEffectUnitCount> kSwitchWords = {{
    {kInsert.on, kInsert.bypass},
    {kSlots[0].on, kSlots[0].bypass},
    {kSlots[1].on, kSlots[1].bypass},
    {kSlots[2].on, kSlots[2].bypass},
    {kChorusOn, kUnconnected},
    {kReverbOn, kUnconnected},
    {kMasteringOn, kMasteringBypass},
}};

}  // namespace

void CDspMixControl::ApplyDefaults() {
  for (int i = 0; i < kEffectUnitCount; ++i) {
    switches_[i] = {.enabled = false, .on = true, .holder = HoldPriority::kFree};
    WriteSwitch(static_cast<EffectUnit>(i));
  }

  SetPathDefaults(kInsert);
  SelectOutput(kInsert.outputs, MixOutput::kA);
  for (int slot = 0; slot < kMfxSlotCount; ++slot) {
    SetPathDefaults(kSlots[slot]);
    SelectSlotOutput(slot, MixOutput::kA);
    mixer_.WriteParamSwitch(kSlotTakesVoices[slot], true);
    mixer_.WriteParamSwitch(kSlotTakesExternal[slot], false);
  }
  mixer_.WriteParamSwitch(kExternalSkipsSlots, true);
  SelectOutput(kChorusOutputs, MixOutput::kA);
  SelectOutput(kReverbOutputs, MixOutput::kA);

  for (int word : {kChorusLevel, kReverbLevel, kMasteringLevel, kExternalLevel, kMasterLevel}) {
    SetLevel(word, kFullLevel);
  }
  SetLevel(kChorusToReverb, 0);

  for (int coef : kExternalGain) mixer_.WriteCoef(coef, 2048);
  mixer_.WriteCoefSwitchPair(kOutputA.leftToLeft, kOutputA.rightToLeft, true);
  mixer_.WriteCoefSwitchPair(kOutputA.rightToRight, kOutputA.leftToRight, true);
  SelectOutputGainRow(kDefaultGainRow);
}

bool CDspMixControl::SetSwitch(EffectUnit unit, bool on, HoldPriority priority) {
  Switch& state = switches_[Index(unit)];
  // A lower value is the stronger holder. While kTypeChange has the switch, a ScopedMute made in
  // Setup() is refused at both ends, so it cannot unmute a half-built effect.
  if (state.holder < priority) return false;
  state.on = on;
  state.holder = on ? HoldPriority::kFree : priority;
  WriteSwitch(unit);
  if (!on) timing_.WaitDspSettleMs11();
  return true;
}

void CDspMixControl::SetEnable(EffectUnit unit, bool enabled) {
  switches_[Index(unit)].enabled = enabled;
  WriteSwitch(unit);
}

void CDspMixControl::SelectOutput(OutputWords path, MixOutput output) {
  mixer_.WriteParamSwitch(path.toA, output == MixOutput::kA);
  mixer_.WriteParamSwitch(path.toB, output == MixOutput::kB);
}

void CDspMixControl::SelectSlotOutput(int slot, MixOutput output) {
  for (int to = 0; to < kMfxSlotCount; ++to) {
    // Outputs A and B match no slot number, so they open no chain switch; a slot as output
    // likewise closes both output switches below.
    mixer_.WriteParamSwitch(kChain[slot][to], to == static_cast<int>(output));
  }
  SelectOutput(kSlots[slot].outputs, output);
}

// From the twelfth row on, each 6 dB more comes from the shift.
void CDspMixControl::SelectOutputGainRow(int row) {
  static constexpr Words<12> kGains = {8192,  9195,  10321, 11585, 13004, 14596,
                                       16384, 18390, 20643, 23170, 26008, 29193};
  row = std::clamp(row, 0, 24);
  // Row 18 gives shift 2 and kGains[6]; row 24 gives shift 4 and wraps back to kGains[0].
  const int shiftCode = row < 12 ? 0 : row < 18 ? 1 : row < 24 ? 2 : 4;
  for (int coef : {kOutputA.leftGain, kOutputA.rightGain, kOutputB.leftGain, kOutputB.rightGain}) {
    mixer_.WriteCoefShifted(coef, kGains[row - 6 * shiftCode], shiftCode);
  }
}

void CDspMixControl::WriteSwitch(EffectUnit unit) {
  const Switch& state = switches_[Index(unit)];
  mixer_.WriteParamSwitch(kSwitchWords[Index(unit)].on, state.enabled && state.on);
  // Follows `enabled` alone, so an effect that is only muted falls silent instead of being
  // bypassed.
  mixer_.WriteParamSwitch(kSwitchWords[Index(unit)].bypass, !state.enabled);
}

void CDspMixControl::SetPathDefaults(const PathWords& path) {
  SetLevel(path.level, kFullLevel);
  SetLevel(path.chorusSend, 0);
  SetLevel(path.reverbSend, 0);
}

}  // namespace qvl::fx
