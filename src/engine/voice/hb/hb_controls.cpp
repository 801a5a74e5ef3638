/*
 * Adds up what bend, controllers and pressures contribute to each destination of an HB voice.
 * ReadHbControls fills one Sums per call and then reads it by destination. The limit and the
 * conversion to the destination's unit apply at that reading, to the total, so sources of opposite
 * sign cancel before anything is cut off.
 */
#include "engine/voice/hb/hb_controls.h"

#include <algorithm>

#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

// In the order of each source's parameters. The second LFO follows the first.
enum Destination { kPitch, kCutoff, kAmplitude, kLfoRate, kLfoPitch, kLfoFilter, kLfoAmplitude };
constexpr int kLfoStride = 4;
constexpr int kDestinationCount = kLfoRate + 2 * kLfoStride;

struct Law {
  int controllerShift;  // Of amount x controller value.
  int bendFactor;       // 16.16.
  int sumLimit;
  int sumFactor;  // 16.16, from the sum to the destination's unit.
};

constexpr Law kLfoRateLaw = {1, 0x7F00, 4000, 2 * 53688};
constexpr Law kLfoPitchLaw = {2, 16257, 4032, 2 * 48762};
constexpr Law kLfoFilterLaw = {2, 16257, 4032, 2 * 49933};
constexpr Law kLfoAmplitudeLaw = {2, 16257, 4032, 16 * 33029};
// Indexed by Destination, so the order must match the enum, with the four LFO laws repeated for
// the second LFO.
constexpr std::array<Law, kDestinationCount> kLaws = {{
    {0, 65046, 3048, 64 * 8063},
    {1, 0x7F00, 4000, 32 * 12583},
    {1, 0x7F00, 4000, 16 * 33293},
    kLfoRateLaw,
    kLfoPitchLaw,
    kLfoFilterLaw,
    kLfoAmplitudeLaw,
    kLfoRateLaw,
    kLfoPitchLaw,
    kLfoFilterLaw,
    kLfoAmplitudeLaw,
}};

// Rounds towards zero, so that equal moves up and down have equal effects.
int Scaled(int value, int factor, int shift) { return static_cast<int>(int64_t{value} * factor / (1 << shift)); }

class Sums {
 public:
  explicit Sums(const ParamBlockRef& part) : part_(part) {}

  void AddController(int firstParam, int value) {
    if (value == 0) return;
    // Relies on a source's amounts having consecutive parameter numbers in Destination order. With
    // shift 1, an amount of 64 at value 127 adds 64 x 127 / 2 = 4064.
    for (int i = 0; i < kDestinationCount; ++i)
      sums_[i] += Scaled(part_[firstParam + i], value, kLaws[i].controllerShift);
  }

  void AddBend(int bend) {
    const int offset = 4 * (std::max(bend, 1) - TimbreState::kBendCentre);
    if (offset == 0) return;
    for (int i = 0; i < kDestinationCount; ++i) {
      sums_[i] += Scaled(Scaled(part_[HBP_BEND_PITCH + i], offset, 8), kLaws[i].bendFactor, 16);
    }
  }

  int operator[](int destination) const {
    const Law& law = kLaws[destination];
    // At its limit of 4032, the sum for LFO pitch gives 4032 x 97524 / 65536 = 6000, which is also
    // the largest pitch depth that HbLfo lets through.
    return Scaled(std::clamp(sums_[destination], -law.sumLimit, law.sumLimit), law.sumFactor, 16);
  }

 private:
  const ParamBlockRef& part_;
  std::array<int, kDestinationCount> sums_{};
};

}  // namespace

HbChannelControls ReadHbControls(const ParamBlockRef& part, const TimbreState& timbre, int key) {
  Sums sums(part);
  sums.AddBend(timbre.bend);
  if (part[HBP_RX_CONTROL]) {
    sums.AddController(HBP_MOD_PITCH, timbre.controllers[cc::kModulation]);
    sums.AddController(HBP_CC1_PITCH, timbre.controllers[part[HBP_CC1_NUMBER]]);
    sums.AddController(HBP_CC2_PITCH, timbre.controllers[part[HBP_CC2_NUMBER]]);
  }
  if (part[HBP_RX_PRESSURE]) sums.AddController(HBP_PRESSURE_PITCH, timbre.channelPressure);
  if (part[HBP_RX_POLY_PRESSURE]) sums.AddController(HBP_POLY_PRESSURE_PITCH, timbre.polyPressure[key]);

  // `at` is 0 or kLfoStride, which picks destinations 3..6 for the first LFO and 7..10 for the
  // second.
  const auto lfo = [&sums](int at) -> HbChannelControls::Lfo {
    return {sums[at + kLfoRate], {sums[at + kLfoPitch], sums[at + kLfoFilter], sums[at + kLfoAmplitude]}};
  };
  return {sums[kPitch], sums[kCutoff], sums[kAmplitude], {lfo(0), lfo(kLfoStride)}};
}

}  // namespace qvl::voice
