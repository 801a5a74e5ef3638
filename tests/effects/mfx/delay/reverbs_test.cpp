/*
 * Checks the plain and the gated reverb by what an impulse leaves behind. Each test builds rigs
 * that let only the effect through, takes Response from echoes.h, which settles the rig before it
 * strikes, and compares levels or onsets within time windows of the result.
 */
#include "effects/mfx/echoes.h"

namespace qvl::test {
namespace {

// In dB a second.
double DecayRate(const Signal& tail) { return Decibels(Rms(Between(tail, 0.5, 1)) / Rms(Between(tail, 1.5, 2))); }

TEST(MfxReverb, EveryCharacterIsWideAndDiesAwayMoreSlowlyForALongerTime) {
  for (int character = 0; character < 6; ++character) {
    MfxRig rig(EMEFX_TYPE_RV, {{EMEFX_RV_TYPE, character}, {EMEFX_RV_TM, 60}, {EMEFX_RV_BAL, kEffectOnly}});
    const double shorter = DecayRate(Response(rig, 2).left);
    rig.Set(EMEFX_RV_TM, 127);
    const StereoSignal tail = Response(rig, 2);
    EXPECT_GT(DecayRate(tail.left), 5) << character;
    EXPECT_GT(shorter, 1.5 * DecayRate(tail.left)) << character;
    EXPECT_NEAR(Decibels(Rms(tail.left) / Rms(tail.right)), 0, 2) << character;
    EXPECT_GT(MaxDifference(tail.left, tail.right), Peak(tail.left) / 2) << character;
  }
}

TEST(MfxReverb, PreDelayHoldsBothReverbsBack) {
  for (const auto& [type, preDelay, balance] : {std::array{EMEFX_TYPE_RV, EMEFX_RV_DLY, EMEFX_RV_BAL},
                                                {EMEFX_TYPE_GATERV, EMEFX_GATERV_DLY, EMEFX_GATERV_BAL}}) {
    MfxRig early(type, {{preDelay, 60}, {balance, kEffectOnly}});
    MfxRig late(type, {{preDelay, 125}, {balance, kEffectOnly}});
    // The difference of the two onsets cancels any delay that both rigs share, so the settings 125
    // and 60 have to lie exactly 4410 - 441 = 3969 samples apart.
    EXPECT_EQ(Onset(Response(late, 0.3).left) - Onset(Response(early, 0.3).left), 4410 - 441) << type;
  }
}

// The diffusers ring on for a moment after the last tap.
TEST(MfxReverb, GatedReverbTakesItsShapeAndStops) {
  struct Case {
    int shape, left, right;  // Whether a side swells, or fades.
  };
  for (const auto& [shape, left, right] : {Case{0, 0, 0}, {1, 1, 1}, {2, 1, -1}, {3, -1, 1}}) {
    MfxRig rig(
        EMEFX_TYPE_GATERV,
        {{EMEFX_GATERV_TYPE, shape}, {EMEFX_GATERV_DLY, 0}, {EMEFX_GATERV_TM, 99}, {EMEFX_GATERV_BAL, kEffectOnly}});
    const StereoSignal out = Response(rig, 1);
    for (const auto& [side, trend] : {std::pair{&out.left, left}, {&out.right, right}}) {
      const double growth = Decibels(Rms(Between(*side, 0.28, 0.55)) / Rms(Between(*side, 0, 0.27)));
      // The two comparisons make a sign: a growth of 6 dB gives 1 - 0 = 1, one of -6 dB gives 0 -
      // 1 = -1, and anything within 4 dB either way gives 0, a level shape.
      EXPECT_EQ((growth > 4) - (growth < -4), trend) << shape << " " << growth;
      EXPECT_LT(Rms(Between(*side, 0.8, 1)), Rms(*side) / 30) << shape;
    }
  }
}

}  // namespace
}  // namespace qvl::test
