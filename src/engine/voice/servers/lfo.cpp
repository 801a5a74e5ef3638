/*
 * Runs a voice's two LFOs and lays their swings on the frame's pitch, filter, pan and amplitude.
 * Start settles each phase, from earlier positions, from the LFO that voices share or afresh.
 * AdvancePhases, StepFades and ApplyLfos then move the phases, move the fades and add the outputs.
 * The outputs also become modulation sources, and the modulation's destinations come back as
 * offsets to rates and depths.
 */
#include "engine/voice/servers/lfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace qvl::voice {
namespace {

constexpr int kFadeStart = 0x8000;
constexpr int kFastestRate = 0x3FFF;
constexpr int kAmplitudeJumpMs = 5;

// There are 257 entries so that Sine can read the one after index 255 at the end of a cycle.
const auto kSineTable =
    Tabulate<257>([](int i) { return static_cast<int>(kFullLevel * std::sin(std::numbers::pi * i / 128)); });

int Between(int from, int to, int fraction, int bits) { return from + (((to - from) * fraction) >> bits); }

int Sine(int at) { return Between(kSineTable[at >> 8], kSineTable[(at >> 8) + 1], at & 0xFF, 8); }

int Trapezoid(int at) {
  return std::clamp(at < 0x4000 ? at : at < 0xC000 ? 0x8000 - at : at - 0x10000, -kFullLevel, kFullLevel);
}

int Shape(const LfoRecord& record, const LfoOscillator::Phase& phase) {
  const int at = phase.position;
  const int held = phase.previousRandom >> 2;
  // A bend runs once: it falls from 8191 at position 0 to 0 at FFFFh. After that newCycle, which
  // TakeJump clears only for the saws, keeps it at 0.
  const int bend = phase.newCycle ? 0 : (0xFFFF - at) >> 3;
  switch (record.wave) {
    using enum LfoWave;
    case kSine: return Sine(at);
    case kTriangle: return Triangle(phase.position);
    case kSawUp: return at / 4 - kFullLevel;
    case kSawDown: return kFullLevel - at / 4;
    case kSquare: return at < 0x8000 ? kFullLevel : -kFullLevel;
    case kSmoothRandom: return held + MulShift((phase.currentRandom - phase.previousRandom) >> 2, at, 16);
    case kBendUp: return -bend;
    case kBendDown: return bend;
    case kTrapezoid: return Trapezoid(at);
    case kSampleAndHold:
    case kChaos: return held;
    case kVaryingSine: return (Sine(at) * ((phase.previousRandom >> 4) + 6144)) >> 13;
    case kSteps: return record.steps[at >> 12];
    case kJoinedSteps: break;
  }
  return Between(record.steps[at >> 12], record.steps[((at >> 12) + 1) % record.steps.size()], at & 0xFFF, 12);
}

bool WaitsForRelease(LfoFade fade) { return fade == LfoFade::kInAfterRelease || fade == LfoFade::kOutAfterRelease; }

}  // namespace

void LfoOscillator::Advance(int rateOffset, uint32_t clockTick) {
  const uint16_t before = phase.position;
  if (record.syncPeriod != 0) {
    const auto period = static_cast<uint32_t>(record.syncPeriod);
    // The phase comes straight from the clock, so rounding cannot build up. With a period of 96,
    // 24 clock ticks after the reference give 16384, a quarter of a cycle.
    phase.position = static_cast<uint16_t>((clockTick - phase.syncReference) % period * 65536 / period);
  } else {
    int rate = record.rate;
    if (rate != LfoRecord::kCycleEveryTick && rateOffset != 0) rate = std::clamp(rate + rateOffset, 1, kFastestRate);
    // A detuneRandom of 128 with a detune of 64 adds 8192/65536, an eighth, so a rate of 800
    // becomes 900.
    rate += MulShift(detuneRandom * record.detune, rate, 16);
    phase.position += static_cast<uint16_t>(rate == LfoRecord::kCycleEveryTick ? rate : std::min(rate, kFastestRate));
  }
  // A position below the last one means that the cycle has wrapped. The next random value follows
  // from the current one alone, so LFOs that took over the same phase go on with the same values.
  if (phase.position >= before) return;
  phase.previousRandom = std::exchange(phase.currentRandom, Random::After(phase.currentRandom));
  phase.newCycle = true;
}

int LfoOscillator::Output() const { return Shape(record, phase) + record.offset; }

void CEMVLFO::Load(const std::array<LfoRecord, 2>& records, int key) {
  for (int index = 0; index < 2; ++index) {
    lfos_[index].oscillator.record = records[index];
    lfos_[index].delayKeyFollow = KeyFollowFactor(key, records[index].delayKeyFollow);
  }
}

void CEMVLFO::Start(SharedLfos& shared, const Positions* previous) {
  shared_ = &shared;
  Random& random = context_.lfoRandom;
  for (int index = 0; index < 2; ++index) {
    LfoState& lfo = lfos_[index];
    const LfoRecord& record = lfo.oscillator.record;
    lfo.fadeProgress = record.delayTime != 0 ? 0 : record.fadeTime != 0 ? kFadeStart : kDone;
    if (previous) {
      lfo.oscillator.phase = (*previous)[index].phase;
      lfo.fadeProgress = (*previous)[index].fadeProgress;
    } else if (!record.keyTrigger && shared[index]) {
      lfo.oscillator.phase = shared[index]->phase;
    } else {
      // The braces are evaluated in order, so Last is read before Next draws a new value.
      lfo.oscillator.phase = {
          .previousRandom = random.Last(), .currentRandom = random.Next(), .syncReference = context_.clock.Tick()};
    }
    lfo.oscillator.detuneRandom = static_cast<uint8_t>(random.Last());
    Share(index);
  }
}

CEMVLFO::Positions CEMVLFO::positions() const {
  return {{{lfos_[0].oscillator.phase, lfos_[0].fadeProgress}, {lfos_[1].oscillator.phase, lfos_[1].fadeProgress}}};
}

void CEMVLFO::AdvancePhases() {
  const VoiceModulation::Destinations& offsets = modulation_.Evaluate();
  for (int index = 0; index < 2; ++index) {
    lfos_[index].oscillator.Advance(offsets[kToLfoRates + index], context_.clock.Tick());
    Share(index);
  }
}

void CEMVLFO::StepFades(bool released) {
  for (LfoState& lfo : lfos_) {
    const LfoRecord& record = lfo.oscillator.record;
    if (lfo.fadeProgress == kDone || (WaitsForRelease(record.fade) && !released)) continue;
    const bool delaying = lfo.fadeProgress < kFadeStart;
    const int time = EnvTimeMs(delaying ? record.delayTime : record.fadeTime, 0, 0, lfo.delayKeyFollow);
    // Delay and fade each take half of the progress, hence the halved step. The stop at kFadeStart
    // keeps a delay's last tick from running on into the fade.
    lfo.fadeProgress = std::min(lfo.fadeProgress + ProgressPerTick(time) / 2, delaying ? kFadeStart : kDone);
  }
}

void CEMVLFO::ApplyLfos(VoiceFrame& frame, bool released) {
  int tremolo = 0;
  for (int index = 0; index < 2; ++index) {
    LfoState& lfo = lfos_[index];
    const int output = lfo.oscillator.Output();
    const int fade = lfo.FadeGain(released);
    // Evaluated again for the second LFO, as the first has by then set its output as a source.
    const VoiceModulation::Destinations& offsets = modulation_.Evaluate();
    const auto swings = Tabulate<kLfoTargetCount>([&](int target) {
      const int destination = kToLfoDepths + 2 * target + index;
      // The fade scales the record's depth but not the matrix's offset. A depth of 100 with an
      // output of 4096 swings by 50.
      const int depth = MulQ15(lfo.oscillator.record.depths[target], fade) + offsets[destination];
      return (std::clamp(depth, -DestinationLimit(destination), DestinationLimit(destination)) * output) >> 13;
    });
    modulation_.SetSourceValue(source::kLfo1 + index, MulQ15(output, fade));

    frame.pitch.Shift(swings[kLfoPitch]);
    frame.filter.Shift(swings[kLfoFilter]);
    frame.pan += swings[kLfoPan];
    tremolo += swings[kLfoAmplitude];
    if (!lfo.TakeJump(output)) continue;
    if (swings[kLfoPitch] != 0) frame.pitch.milliseconds = 0;
    if (swings[kLfoFilter] != 0) frame.filter.milliseconds = 0;
    if (swings[kLfoAmplitude] != 0) frame.amplitude.milliseconds = kAmplitudeJumpMs;
  }
  // The tremolo of both LFOs is summed first and applied once, to both ends of the ramp. A sum of
  // 8192 adds half the level, and one below -16384 stops at 0.
  for (int* level : {&frame.amplitude.start, &frame.amplitude.value}) {
    *level = std::max(*level + MulShift(*level, tremolo, 14), 0);
  }
}

void CEMVLFO::Share(int index) {
  const LfoOscillator& oscillator = lfos_[index].oscillator;
  if (shared_ && !oscillator.record.keyTrigger) (*shared_)[index] = oscillator;
}

// At a progress of C000h, halfway through the fade, both directions give 4000h. Before the fade,
// an LFO that fades in is silent and one that fades out is at full gain.
int CEMVLFO::LfoState::FadeGain(bool released) const {
  const LfoFade fade = oscillator.record.fade;
  const bool fadesIn = fade == LfoFade::kIn || fade == LfoFade::kInAfterRelease;
  if (fadeProgress < kFadeStart || (WaitsForRelease(fade) && !released)) return fadesIn ? 0 : kUnity;
  if (!fadesIn) return kDone - fadeProgress;
  return fadeProgress == kDone ? kUnity : fadeProgress - kFadeStart;
}

// Whether the wave has an edge here, which the chip must not smooth over.
bool CEMVLFO::LfoState::TakeJump(int output) {
  switch (oscillator.record.wave) {
    using enum LfoWave;
    // Taking the flag clears it, so that one wrap counts as one jump.
    case kSawUp:
    case kSawDown: return std::exchange(oscillator.phase.newCycle, false);
    case kSquare:
    case kSampleAndHold:
    case kChaos:
    case kSteps: return std::exchange(lastOutput, output) != output;
    default: return false;
  }
}

}  // namespace qvl::voice
