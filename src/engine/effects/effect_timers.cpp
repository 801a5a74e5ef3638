/*
 * Steps two small state machines, one call at a time: the meters clear unheld slots channel by
 * channel, and the audio start-up follows a table of steps.
 */
#include "engine/effects/effect_timers.h"

#include <utility>

namespace qvl {
namespace {

// Indexed by rate code, in 19-bit fractions: code 6 is 506429 / 524288, about 0.966.
constexpr std::array<uint32_t, 9> kDecays = {
    CEfctMeter::kNoDecay, 0x7FFFA, 0x7FFC3, 0x7FDA3, 0x7E87A, 0x7D139, 0x7BA3D, 0x7A384, 0x78D0E};
constexpr std::array<int, CEfctMeter::kChannelCount> kResetRateCodes = {6, 1, 0, 1};

struct StartUpStep {
  int next;
  bool opensInput = false;
};

// The step after the last row is the end.
constexpr std::array<StartUpStep, 10> kStartUp = {
    {{2, true}, {2, true}, {3}, {8}, {5}, {6}, {7}, {8}, {9}, {10, true}}};
constexpr int kExternalInputLevel = 127;

void ClearUnlessHeld(auto& slots) {
  for (auto& slot : slots) {
    // The exchange marks the slot as held in either case, so a value is cleared once and then
    // stays until `held` is reset.
    if (!std::exchange(slot.held, true)) slot.value = 0;
  }
}

}  // namespace

void CEfctMeter::SetDecay(int channel, int rateCode) {
  channels_[channel].decay = rateCode >= 0 && rateCode < std::ssize(kDecays) ? kDecays[rateCode] : kNoDecay;
}

void CEfctMeter::Tick() {
  ClearUnlessHeld(channels_[nextChannel_].wide);
  ClearUnlessHeld(channels_[nextChannel_].narrow);
  nextChannel_ = (nextChannel_ + 1) % kChannelCount;
}

void CEfctAudioIO::Reset() {
  for (int channel = 0; channel < CEfctMeter::kChannelCount; ++channel) {
    meter_.SetDecay(channel, kResetRateCodes[channel]);
  }
}

void CEfctAudioIO::Tick() {
  // From step 0 the path is 2, 3, 8, 9 and 10, so the fifth tick is the last to act.
  if (step_ >= std::ssize(kStartUp)) return;
  if (kStartUp[step_].opensInput) mixer_.SetLevel(fx::mix::kExternalLevel, kExternalInputLevel);
  step_ = kStartUp[step_].next;
}

}  // namespace qvl
