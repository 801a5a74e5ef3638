// The insert and the mastering compressor never run inside the mixer, so they are run directly here.
#include <gtest/gtest.h>

#include "effects/rig.h"
#include "effects/system/insert.h"
#include "effects/system/system_programs.h"
#include "effects/system/system_types.h"

namespace qvl::test {
namespace {

using namespace fx;

class Insert : public testing::Test {
 protected:
  // The values are passed to `Apply` as type numbers, so their order matters.
  enum Type { kEq = 1, kEnhancer, kCompressor, kLimiter, kNoiseSuppressor, kCentreCancel };

  void Choose(Type type, const std::vector<int16_t>& values) { rig.rack().insert().Apply(type, values); }
  // Feeds both channels alike and returns the left one. A test that needs different channels calls
  // `RunUnit` itself.
  Signal Run(const Signal& in) { return rig.RunUnit(unit, in, in).left; }

  double Gain(double hertz, double level) {
    // Leaves out the first 0.6 s, in which filters and level detectors settle.
    return Decibels(AmplitudeAt(Between(Run(Sine(hertz, level, 1)), 0.6, 1), hertz) / level);
  }

  RackRig rig;
  EffectUnit unit = EffectUnit::kInsert;
};

TEST_F(Insert, EqualiserShelvesBothEnds) {
  Choose(kEq, {1, 30, 0, 0});
  EXPECT_NEAR(Gain(20, 0.05), 15, 0.5);
  EXPECT_NEAR(Gain(20000, 0.05), -15, 0.5);
}

TEST_F(Insert, EnhancerAddsHarmonicsToASignalOneSampleLate) {
  Choose(kEnhancer, {127, 0});
  // With the second value at 0 the impulse passes unchanged.
  EXPECT_NEAR(Run(Impulse(0.5, 0.01))[1], 0.5, 1e-6);
  Choose(kEnhancer, {127, 127});
  // The input has nothing at 3000 Hz, so what is found there is the added third harmonic.
  EXPECT_GT(AmplitudeAt(Run(Sine(1000, 0.5, 0.2)), 3000), 0.004);
}

TEST_F(Insert, LimiterHoldsALevelThatTheCompressorOnlyTames) {
  const auto rise = [&](Type type) {
    Choose(type, {0, 40, 0});
    // The input rises by 20 dB from 0.003 to 0.03, so this is the rise of the output: 20 for a
    // plain gain, about 0 for a perfect limiter.
    return 20 + Gain(1000, 0.03) - Gain(1000, 0.003);
  };
  EXPECT_NEAR(rise(kLimiter), 0, 6);
  EXPECT_GT(rise(kCompressor), rise(kLimiter) + 2);
  EXPECT_LT(rise(kCompressor), 17);

  // The compressor is still chosen. After a second of silence a faint impulse passes at its own
  // level, 88 samples or about 2 ms late.
  Run(Silence(1));
  const Signal out = Run(Impulse(1e-4, 0.01));
  EXPECT_EQ(Onset(out, 1e-6), 88);
  EXPECT_NEAR(out[88], 1e-4, 1e-6);
}

TEST_F(Insert, NoiseSuppressorShutsBelowItsThreshold) {
  Choose(kNoiseSuppressor, {100, 5});  // -62 dB
  // 0.0005 is -66 dB, just below the threshold. The louder tone must have opened the gate by 17
  // ms, and the last run must find it shut again after 0.6 s.
  EXPECT_LT(Peak(Between(Run(Sine(1000, 0.0005, 0.5)), 0.1, 0.5)), 1e-9);
  const Signal out = Run(Sine(1000, 0.1, 0.5));
  EXPECT_NEAR(Peak(Between(out, 0.017, 0.02)), 0.1, 0.001);
  EXPECT_LT(Peak(Between(Run(Sine(1000, 0.0005, 1)), 0.6, 1)), 1e-9);
}

TEST_F(Insert, CentreCancelRemovesOnlyTheSharedMiddle) {
  Choose(kCentreCancel, {50, 30, 5});  // 40 Hz to 12.5 kHz, given in either order.
  EXPECT_LT(Gain(800, 0.2), -25);
  // With only the left channel fed there is no shared part, and the tone keeps its level.
  EXPECT_NEAR(Peak(Between(rig.RunUnit(unit, Sine(800, 0.2, 0.2), {}).left, 0.1, 0.2)), 0.2, 0.01);
}

TEST_F(Insert, ImpulseFiresWhenItsTriggerFalls) {
  ProgramSlot& slot = rig.rack().dsp().slot(unit);
  slot.SelectProgram(kImpulseId);
  slot.SetCoef(insert::kImpulseTrigger, 16384);
  Signal expected(kBlockSize);
  expected[0] = static_cast<float>(-kUnity * kUnity * kUnity / 16);
  EXPECT_EQ(Run(Signal(kBlockSize)), expected);
  slot.SetCoef(insert::kImpulseTrigger, 8192);
  // The first sample is still expected from before, so this block holds a pulse and its opposite,
  // with exact zeros after them.
  expected[1] = -expected[0];
  EXPECT_EQ(Run(Signal(kBlockSize)), expected);
}

using Mastering = Insert;

TEST_F(Mastering, CompressesAndSwitchesEachBandOnItsOwn) {
  // `Run` and `Gain` read this member, so they now measure the mastering unit.
  unit = EffectUnit::kMastering;
  const auto type = CreateMasteringPrm(rig.rack().Bind(unit), 0);
  rig.rack().dsp().slot(unit).SelectProgram(kMultibandId);
  // Before its values are committed the program is silent.
  EXPECT_EQ(Peak(Run(Noise(0.5, 0.01))), 0);

  // The lows are limited, the mids are raised by 6 dB and the highs are off.
  type->StoreValues(std::vector<int16_t>{0, 0, 0, 13, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 6, 1, 1, 0, 1});
  type->CommitValues();
  EXPECT_NEAR(Gain(1500, 0.01), 6, 1);
  EXPECT_LT(Gain(20000, 0.01), -10);
  // Limiting shows as a gain that falls by more than 9 dB when the input gets louder.
  EXPECT_LT(Gain(30, 0.1), Gain(30, 0.0005) - 9);
  Run(Silence(1));
  EXPECT_EQ(Onset(Run(Impulse(0.01, 0.01)), 1e-6), 43);
}

}  // namespace
}  // namespace qvl::test
