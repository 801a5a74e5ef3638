/*
 * Finds the speed of a rotor from the tremolo it puts on a steady tone. The output is reduced to a
 * curve of levels, whose strongest frequency is the number of turns per second. A low tone follows
 * the drum and a high one the horn, so one rig can be asked about both in turn.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"

namespace qvl::test {
namespace {

constexpr double kDrumTone = 200, kHornTone = 4000;

// The level of a tone as it swings, a hundred times a second and without its mean.
Signal Swing(MfxRig& rig, double tone, double seconds) {
  const Signal out = rig.Run(Sine(tone, 0.2, seconds)).left;
  Signal levels;
  // The first 50 ms are left out, and the last window ends 10 ms or more before the signal does.
  for (int i = 5; i < 100 * seconds - 1; ++i) levels.push_back(Rms(Between(out, i / 100.0, (i + 1) / 100.0)));
  const double mean = Mean(levels);
  // Dividing by the mean makes the swing relative, and taking 1 away keeps a constant level from
  // being the strongest line.
  for (float& level : levels) level = level / mean - 1;
  return levels;
}

double TurnsPerSecond(MfxRig& rig, double tone, double seconds = 4) {
  return StrongestFrequency(Swing(rig, tone, seconds), 100);
}

TEST(RotarySpeaker, DrumAndHornTurnAtTheirOwnRatesAndTakeTimeToChange) {
  MfxRig rig(EMEFX_TYPE_ROT, {{EMEFX_ROT_WF_SLOW_SPEED, 30},
                              {EMEFX_ROT_TW_SLOW_SPEED, 50},
                              {EMEFX_ROT_WF_FAST_SPEED, 120},
                              {EMEFX_ROT_WF_ACCEL, 4}});
  // A speed unit is 0.05 turns per second, so 30 gives 1.5.
  EXPECT_NEAR(TurnsPerSecond(rig, kDrumTone), 1.5, 0.05);
  EXPECT_NEAR(TurnsPerSecond(rig, kHornTone), 2.5, 0.05);

  rig.Assign(0, 1);
  rig.Control(0, 32767);
  // One second after the switch the drum must still be on its way from 1.5 to 6.
  EXPECT_LT(TurnsPerSecond(rig, kDrumTone, 1), 5);
  rig.Run(Silence(30));
  EXPECT_NEAR(TurnsPerSecond(rig, kDrumTone), 6, 0.1);
}

TEST(RotaryCabinet, StartsAtItsSpeedAndTheBrakeStopsIt) {
  MfxRig rig(EMEFX_TYPE_NQROT,
             {{EMEFX_NQROT_SPEED, 1}, {EMEFX_NQROT_WF_FAST_SPEED, 100}, {EMEFX_NQROT_TW_FAST_SPEED, 140}});
  EXPECT_NEAR(TurnsPerSecond(rig, kDrumTone), 5, 0.1);
  EXPECT_NEAR(std::remainder(TurnsPerSecond(rig, kHornTone), 7), 0, 0.1);  // Its second harmonic may be stronger.

  rig.Set(EMEFX_NQROT_BRAKE, 1);
  rig.Run(Silence(30));
  // A stopped horn has no rate to measure, so the depth of the swing is checked instead.
  EXPECT_LT(Peak(Swing(rig, kHornTone, 1)), 0.02);
}

}  // namespace
}  // namespace qvl::test
