/*
 * Checks phasers at frequencies worked out from their all-pass coefficient. TurningPoint turns a
 * coefficient, a stage count and a number of half cycles into the frequency where the chain has
 * that phase, and StereoCoefficient gives the coefficient for a manual setting and a point of the
 * sweep. A wrong stage count, coefficient or sweep position moves the notch away from the tested
 * frequency, and the cancellation is lost.
 */
#include <numbers>

#include "effects/mfx/echoes.h"

namespace qvl::test {
namespace {

using std::numbers::pi;

// Where a chain of all-pass stages turns the phase by a number of half cycles: odd ones cancel the input.
double TurningPoint(double coefficient, int stages, int halfCycles) {
  // Each stage contributes an equal share of the phase. With a coefficient of 0 the corner is 1,
  // and one half cycle over four stages falls at 44100 / 8 = 5512.5 Hz. `halfCycles` must stay
  // below `stages`, where the tangent has its pole.
  const double corner = (1 - coefficient) / (1 + coefficient);
  return kEngineRate / pi * std::atan(corner * std::tan(pi * halfCycles / (2 * stages)));
}

double StereoCoefficient(int manual, double swing = 0) {
  // A swing of 0 is the bottom of the sweep and 1 its top. Manual 127 at the bottom gives 0.25,
  // and so a coefficient of 0.75.
  const double sweep = (manual + 10) / 137.0 * (0.25 + swing / 2);
  return 1 - 4 * sweep * sweep;
}

TEST(Phasers, EachStageCountPutsItsNotchesWhereTheChainInverts) {
  for (int mode = 0; mode < 6; ++mode) {
    const int stages = 4 * (mode + 1);
    MfxRig deep(EMEFX_TYPE_MTPH, {{EMEFX_MTPH_MODE, mode},
                                  {EMEFX_MTPH_MANUAL, 55},
                                  {EMEFX_MTPH_DEPTH, 0},
                                  {EMEFX_MTPH_RESO, 0},
                                  {EMEFX_MTPH_MIX, 127},
                                  {EMEFX_MTPH_PAN, 0},
                                  {EMEFX_MTPH_LEVEL, 127}});
    const double coefficient = 0.9 * 15465 / 32768;
    // Three half cycles is the highest notch that four stages can reach. At two the chain is back
    // in phase and doubles the input, which is 6 dB.
    EXPECT_LT(deep.GainAt(TurningPoint(coefficient, stages, 3)), -25) << stages;
    EXPECT_NEAR(deep.GainAt(TurningPoint(coefficient, stages, 2)), 6, 0.1) << stages;
    if (stages > 12) continue;

    MfxRig stereo(EMEFX_TYPE_STPH, {{EMEFX_STPH_MODE, mode},
                                    {EMEFX_STPH_MANUAL, 127},
                                    {EMEFX_STPH_DEPTH, 0},
                                    {EMEFX_STPH_RESO, 0},
                                    {EMEFX_STPH_MIX, 127},
                                    {EMEFX_STPH_LEVEL, 127}});
    EXPECT_LT(stereo.GainAt(TurningPoint(StereoCoefficient(127), stages, 3)), -40) << stages;
    EXPECT_NEAR(stereo.GainAt(TurningPoint(StereoCoefficient(127), stages, 2)), 6, 0.1) << stages;
  }
}

// The step clock is so slow that the first phase, 0, is held: the bottom of the sweep, and with the inverse polarity
// its top on the right.
TEST(Phasers, StepPhaserHoldsItsSweepAndCanOpposeTheChannels) {
  MfxRig rig(EMEFX_TYPE_STEPPH, {{EMEFX_STEPPH_MODE, 0},
                                 {EMEFX_STEPPH_MANUAL, 40},
                                 {EMEFX_STEPPH_RATE_HZ, 100},
                                 {EMEFX_STEPPH_DEPTH, 127},
                                 {EMEFX_STEPPH_POLARITY, 0},
                                 {EMEFX_STEPPH_RESO, 0},
                                 {EMEFX_STEPPH_S_RATE_SYNC, 0},
                                 {EMEFX_STEPPH_S_RATE_HZ, 1},
                                 {EMEFX_STEPPH_MIX, 127}});
  // Each side gets a sine at its own notch, about 98 Hz on the left and 1023 Hz on the right, so
  // both vanish only if the channels stand at opposite ends.
  const StereoSignal out = rig.Run(Sine(TurningPoint(StereoCoefficient(40), 4, 1), 0.25, 0.5),
                                   Sine(TurningPoint(StereoCoefficient(40, 1), 4, 1), 0.25, 0.5));
  EXPECT_LT(Peak(Between(out.left, 0.1, 0.5)), 0.003);
  EXPECT_LT(Peak(Between(out.right, 0.1, 0.5)), 0.003);
}

TEST(Phasers, CrossFeedbackReachesTheOtherChannelAndNeverRunsAway) {
  for (int cross : {0, 20, kNoFeedback, 70, 98}) {
    MfxRig rig(EMEFX_TYPE_STPH, {{EMEFX_STPH_RESO, 127}, {EMEFX_STPH_XFBK, cross}});
    const Signal right = Response(rig, 2, 1, 0).right;
    // Only the left is fed, so sound on the right proves that the cross feedback works.
    EXPECT_EQ(Peak(right) > 0.01, cross != kNoFeedback) << cross;
    EXPECT_LT(Peak(Between(right, 1.9, 2)), 0.001) << cross;
  }
}

// With two banks, one is in the middle of its range and the other silent. At full speed a cycle takes 0.1 s.
TEST(Phasers, EndlessPhaserRisesOrFallsAndStandsStillAtTheCentre) {
  for (int direction : {-1, 0, 1}) {
    MfxRig rig(EMEFX_TYPE_INFPH,
               {{EMEFX_INFPH_MODE, 0}, {EMEFX_INFPH_SPEED, 100}, {EMEFX_INFPH_RESO, 0}, {EMEFX_INFPH_MIX, 127}});
    rig.Set(EMEFX_INFPH_SPEED, 100 + 100 * direction);
    rig.Run(Signal(320));
    rig.Set(EMEFX_INFPH_SPEED, 100);
    // The 320 samples at full speed move the phase by 320 / 4410 of a cycle, up or down from the
    // middle.
    const double x = 0.5 + direction * 320 / 4410.0;
    const double coefficient = 1 - (1.297 + 7 * x + 10 * x * x + 50 * std::pow(x, 4) + 60 * std::pow(x, 6)) / 128;
    // Three half cycles over six stages make the tangent 1, so the notch is at the corner itself:
    // about 651 Hz at rest, 939 after rising and 461 after falling.
    EXPECT_LT(rig.GainAt(TurningPoint(coefficient, 6, 3)), -35) << direction;
  }
}

}  // namespace
}  // namespace qvl::test
