/*
 * Turns control words into level curves, a block of samples at a time. SetControl() unpacks a word
 * and, unless it says otherwise, marks a new segment. The next Step() clears the mark, puts out
 * the level it finds as the first sample and runs on, with level and `step` carried between
 * blocks.
 */
#include "wavechip/envelope.h"

#include <algorithm>

#include "wavechip/registers.h"

namespace qvl::chip {
namespace {

// By rate code: 2 to 48 ms.
constexpr double kSegmentSamples[] = {88,  176, 265,  353,  441,  529,  617,  706,
                                      794, 882, 1058, 1235, 1411, 1588, 1764, 2117};

// By rate code, in 2^-16 per sample.
constexpr double kDecayIncrements[] = {7, 6, 5, 4, 3.5, 3, 2.5, 2, 1.75, 1.5, 1.25, 1, 0.875, 0.75, 0.625, 0.5};

constexpr double kSilence = 1e-9;
constexpr double kFallStiffness = 0.0625;

}  // namespace

void CZqChipEnvelope::SetControl(uint32_t word) {
  using namespace env_control;
  reportEnd = word & kReportEnd;
  linear = !(word & kDecay);
  rate = kRate.Of(word);
  target = kTarget.Of(word) * kQ15;
  // Without a restart a ramp keeps its step: a new target only moves the point where it stops, and
  // a step of 0 stays at rest.
  if (!(word & kNoRestart)) Restart();
}

void CZqChipEnvPitch::SetControl(uint32_t word) {
  using namespace pitch_control;
  reportEnd = word & kReportEnd;
  rate = kRate.Of(word);
  target = kTarget.Of(word) * kQ16;
  if (!(word & kNoRestart)) Restart();
}

void CZqChipEnvAsgn::SetControl(uint32_t word) {
  CZqChipEnvelope::SetControl(word);
  // Codes 6 and 7 both become kNoSend; 7 would index past the six levels.
  send = std::min(env_control::kDrivenSend.Of(word), kNoSend);
  ended = false;
}

void CZqChipEnvelope::Restart() {
  start = true;
  ended = false;
}

void CZqChipEnvelope::Step() { linear ? StepLinear(level) : StepDecay(); }

void CZqChipEnvAsgn::Step(std::array<double, kSendCount>& sendLevels) {
  double& value = DrivenLevel(sendLevels);
  linear ? StepLinear(value) : StepDampedFall(value);
}

double CZqChipEnvelope::StepFrom(double value) const { return (target - value) / kSegmentSamples[rate]; }

void CZqChipEnvelope::StepLinear(double& value) {
  int i = 0;
  if (start) {
    start = false;
    step = StepFrom(value);
    out[i++] = value;
    if (step == 0) ended = reportEnd;
  }
  for (; i < kBlockSize && step != 0; ++i) {
    value += step;
    if ((target - value) * step < 0) {
      value = target;
      step = 0;
      ended = reportEnd;
    }
    out[i] = value;
  }
  std::fill(out.begin() + i, out.end(), value);
}

void CZqChipEnvelope::StepDecay() {
  const auto stopAtSilence = [this] {
    if (level >= kSilence) return;
    level = 0;
    ended = reportEnd;
  };
  int i = 0;
  if (start) {
    start = false;
    // `step` is not reset, so the fall begins with the slope it finds. From level 1 and step 0,
    // rate code 0 reaches 0 at the 138th step: 138 * 137 / 2 * 7 / 65536 just exceeds 1.
    decayIncrement = kDecayIncrements[rate] * kQ16;
    stopAtSilence();
    out[i++] = level;
  }
  if (level == 0) {
    out.fill(0);
    return;
  }
  for (; i < kBlockSize; ++i) {
    level += step;
    step -= decayIncrement;
    stopAtSilence();
    out[i] = level;
  }
}

// The step changes by a sixteenth of the level, whatever the rate and target: from 1 the samples
// run 1, 1, 0.9375, 0.816, and the eighth is 0.
void CZqChipEnvAsgn::StepDampedFall(double& value) {
  for (double& sample : out) {
    if (start) {
      start = false;
      step = 0;
    } else {
      value += step;
      step -= value * kFallStiffness;
      if (value < kSilence) {
        value = 0;
        ended = reportEnd;
      }
    }
    sample = value;
  }
}

}  // namespace qvl::chip
