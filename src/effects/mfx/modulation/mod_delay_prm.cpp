/*
 * Sets a modulated delay section to one of its modes and wires the matching parameters.
 * WireSection() first chooses between the fixed and the swept taps, then leaves the rest to
 * WireDelay() or WireSweep(), which return the number of the balance parameter.
 */
#include "effects/mfx/modulation/mod_delay_prm.h"

namespace qvl::fx {
namespace {

constexpr int kLimitMs = 2600;
constexpr int kHalfCycle = 90;
constexpr int kNoDamping = 17;

}  // namespace

int ModDelayPrm::WireSection(const ModDelayCoefs& coefs, SectionMode mode, int firstParam) {
  const bool delay = mode == SectionMode::kDelay;
  for (const ModDelayCoefs::Side& side : {coefs.left, coefs.right}) {
    dsp().WriteCoefSwitchPair(side.fixedWeight, side.sweptWeight, delay);
  }
  const int balanceParam = delay ? WireDelay(coefs, firstParam) : WireSweep(coefs, mode, firstParam);
  ControlBalance(balanceParam, coefs.mix);
  // A flanger that starts at p has its balance at p + 6 and returns p + 7; a delay has it at p + 5
  // and returns p + 6.
  return balanceParam + 1;
}

int ModDelayPrm::WireSweep(const ModDelayCoefs& coefs, SectionMode mode, int firstParam) {
  const bool flanger = mode == SectionMode::kFlanger;
  for (const ModDelayCoefs::Side& side : {coefs.left, coefs.right}) {
    dsp().WriteCoefSwitchPair(side.parabola, side.triangle, flanger);
  }
  // Outside the wide chorus the offset is written as 0, so both sides sweep together.
  dsp().WriteCoefDoubled(coefs.rightPhase, mode == SectionMode::kWideChorus ? kHalfCycle : 0);
  // A flanger wires no damping parameter, so the damping section is set once here.
  if (flanger) dsp().WriteLowPassCutoff18(SectionAt(coefs.filters), kNoDamping);

  const SyncedParams rate = SyncedAt(firstParam + 1);
  int param = rate.note + 1;
  WireWords(firstParam, &CDspBlockAccess::WriteCoefTimeCurve, {coefs.left.preDelay, coefs.right.preDelay});
  ControlRate(rate, coefs.lfo);
  WireWords(param++, &CDspBlockAccess::WriteCoefTimeScaled, {coefs.depth});
  if (flanger) ControlFeedback(param++, coefs.feedback);
  return param;
}

int ModDelayPrm::WireDelay(const ModDelayCoefs& coefs, int firstParam) {
  const SyncedParams time = SyncedAt(firstParam);
  int param = time.note + 1;
  WireTime(time, {coefs.fixedTap, coefs.line, kLimitMs});
  ControlFeedback(param++, coefs.feedback);
  WireDamping(param++, SectionAt(coefs.filters));
  return param;
}

}  // namespace qvl::fx
