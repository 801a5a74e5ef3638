#include <gtest/gtest.h>

#include <algorithm>

#include "effects/rig.h"

namespace qvl::test {
namespace {

TEST(Compressor, DelaysByItsLookAheadAndAddsItsGain) {
  MfxRig rig(EMEFX_TYPE_COMP, {{EMEFX_COMP_THRES, 127}, {EMEFX_COMP_GAIN, 6}});
  rig.Settle();
  const StereoSignal out = rig.Run(Impulse(0.01, 0.1));
  for (const Signal& channel : {out.left, out.right}) {
    EXPECT_EQ(Onset(channel), 88);
    EXPECT_NEAR(channel[88], 0.02, 0.0002);
  }
}

// The gain and the output gain meet the delayed input in one product, which is saturated once: a loud input under a
// large gain and a small output gain is not cut to full scale before the output gain.
TEST(Compressor, SaturatesTheGainedSignalOnlyAfterTheOutputGain) {
  MfxRig rig(EMEFX_TYPE_COMP, {{EMEFX_COMP_LEVEL, 127}});
  fx::ProgramSlot& slot = rig.rack().dsp().slot(fx::EffectUnit::kMfx0);
  for (const auto& [coef, word] : {std::pair{169, 0}, {171, 0}, {172, 0}, {174, 32767}, {141, 819}})
    slot.SetCoef(coef, word);  // The gain is 1 whatever the detector hears; 16 times the output gain is 0.4.
  const Signal out = rig.Run(Constant(0.5, 0.2)).left;
  const double level = rig.coef(144);
  EXPECT_NEAR(out.back(), 16 * fx::Q15(819) * 4 * 0.5 * level, 1e-3);
}

TEST(Compressor, ASlowAttackLetsTheStartOfANoteThrough) {
  const auto overshoot = [](int attack) {
    MfxRig rig(EMEFX_TYPE_COMP, {{EMEFX_COMP_ATK, attack}, {EMEFX_COMP_THRES, 20}});
    rig.Settle();
    const Signal out = rig.Run(Sine(1000, 0.03, 1)).left;
    return Peak(out) / Peak(Between(out, 0.9, 1));
  };
  EXPECT_GT(overshoot(127), 1.5 * overshoot(0));
}

TEST(Limiter, TheRatioSetsHowMuchOfARiseGetsThrough) {
  for (const auto& [setting, ratio] : {std::pair{0, 1.5}, {1, 2.0}, {2, 4.0}, {3, 100.0}}) {
    MfxRig rig(EMEFX_TYPE_LIMIT, {{EMEFX_LIMIT_THRES, 64}, {EMEFX_LIMIT_RATIO, setting}, {EMEFX_LIMIT_GAIN, 0}});
    EXPECT_NEAR(rig.GainAt(1000, 0.007), 0, 0.1);  // The threshold is 0.008.
    EXPECT_NEAR(rig.GainAt(1000, 0.032), 12 / ratio - 12, 1) << ratio;
  }
}

TEST(Gate, OpensAboveTheThresholdHoldsAndCloses) {
  // The highest threshold is 1 / 12.8. The hold is 20 ms, and the ramps 1 ms.
  MfxRig rig(EMEFX_TYPE_GATE,
             {{EMEFX_GATE_THRES, 127}, {EMEFX_GATE_ATK, 0}, {EMEFX_GATE_HOLD, 0}, {EMEFX_GATE_RELS, 0}});
  const auto gain = [&](double level) { return rig.Run(Constant(level, 0.3)).right.at(13000) / level; };
  EXPECT_NEAR(gain(0.07), 0, 0.001);
  rig.Set(EMEFX_GATE_THRES, 126);
  EXPECT_NEAR(gain(0.078), 1, 0.001);
  EXPECT_NEAR(gain(0.06), 1, 0.001);
  EXPECT_NEAR(gain(0.05), 0, 0.001);

  const auto secondsOpen = [&](int hold) {
    rig.Set(EMEFX_GATE_HOLD, hold);
    gain(0.1);
    return std::ranges::count_if(rig.Run(Constant(0.01, 2)).left, [](float x) { return x > 0.005; }) / kEngineRate;
  };
  EXPECT_NEAR(secondsOpen(127) - secondsOpen(0), 1.22, 0.03);
}

TEST(Gate, DucksBeforeTheLoudPartArrives) {
  MfxRig rig(EMEFX_TYPE_GATE,
             {{EMEFX_GATE_MODE, 1}, {EMEFX_GATE_THRES, 100}, {EMEFX_GATE_ATK, 0}, {EMEFX_GATE_RELS, 0}});
  rig.Run(Silence(0.3));
  EXPECT_EQ(Onset(rig.Run(Constant(0.001, 0.1)).left), 441);
  EXPECT_LT(Peak(rig.Run(Constant(0.1, 0.1)).left), 0.0011);
}

}  // namespace
}  // namespace qvl::test
