/*
 * Feeds a constant through step sequenced gain and pan, so that the output draws the step values
 * directly. A trigger puts the start of the first step at the start of the next run, and samples
 * are then read at positions counted in steps. Rigs keep running between passes, which lets the
 * tests trigger from different places in the cycle.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"

namespace qvl::test {
namespace {

constexpr double kStep = 1.0 / 16;  // Seconds, at a rate of 1 Hz.
// The number of the destination that restarts the steps, as Assign takes it.
constexpr int kSlicerRestart = 4;

// Step n has the value 127 - 8 n.
struct FallingSlicer : MfxRig {
  FallingSlicer()
      : MfxRig(EMEFX_TYPE_SLICER,
               {{EMEFX_SLICER_RATE_SYNC, 0}, {EMEFX_SLICER_RATE_HZ, 20}, {EMEFX_SLICER_ATTACK, 127}}) {
    // This relies on the sixteen step parameters having consecutive numbers. The values fall from
    // 127 to 7, so a reading tells which step is playing.
    for (int step = 0; step < 16; ++step) Set(EMEFX_SLICER_STEP01 + step, 127 - 8 * step);
    Assign(0, kSlicerRestart);
  }
};

void Restart(MfxRig& rig) {
  // Only a rise triggers, so the control has to go down first in case an earlier restart left it
  // high.
  rig.Control(0, 0);
  rig.Control(0, 32767);
}

// In the units of a step's value, for an input of 0.5.
double ValueAt(const Signal& out, double steps) { return 254 * out[static_cast<size_t>(steps * kStep * kEngineRate)]; }

TEST(Slicer, PlaysItsStepsInOrderAndEveryTriggerRestartsThem) {
  FallingSlicer rig;
  for (const double lead : {0.0, 0.3, 0.71}) {
    rig.Run(Constant(0.5, lead));
    Restart(rig);
    const Signal out = rig.Run(Constant(0.5, 1.1)).left;
    // Step 16 is read at 16.7 / 16 = 1.04 s and must have the first value again.
    for (int step = 0; step <= 16; ++step) EXPECT_NEAR(ValueAt(out, step + 0.7), 127 - 8 * (step % 16), 1) << lead;
  }
}

TEST(Slicer, ShuffleDelaysEveryOtherStep) {
  FallingSlicer rig;
  rig.Set(EMEFX_SLICER_SHUFFLE, 127);
  Restart(rig);
  const Signal out = rig.Run(Constant(0.5, 0.3)).left;
  // At 1.2 the late second step has not begun and the first still sounds, while the third comes on
  // time with 127 - 16 = 111.
  EXPECT_NEAR(ValueAt(out, 1.2), 127, 1);
  EXPECT_NEAR(ValueAt(out, 2.2), 111, 1);
}

TEST(Slicer, AnAttackInTheInputRestartsTheStepsWhenAskedTo) {
  for (const int follows : {0, 1}) {
    FallingSlicer rig;
    rig.Set(EMEFX_SLICER_RESET_SW, follows);
    Restart(rig);
    rig.Run(Silence(8 * kStep));
    // Eight steps of silence lead to step 8, whose value is 127 - 64 = 63, unless the onset goes
    // back to the first.
    EXPECT_NEAR(ValueAt(rig.Run(Constant(0.5, 0.1)).left, 0.7), follows ? 127 : 63, 1);
  }
}

TEST(StepPan, MovesFromSideToSideAndEveryTriggerStartsItAgain) {
  MfxRig rig(EMEFX_TYPE_STEPPAN, {{EMEFX_STEPPAN_STEP01, 0},
                                  {EMEFX_STEPPAN_STEP02, 127},
                                  {EMEFX_STEPPAN_STEP03, 64},
                                  {EMEFX_STEPPAN_RATE_SYNC, 0},
                                  {EMEFX_STEPPAN_RATE_HZ, 20},
                                  {EMEFX_STEPPAN_ATTACK, 127}});
  rig.Assign(0, 3);
  for (const double lead : {0.0, 0.1, 0.37}) {
    rig.Run(Constant(0.5, lead));
    Restart(rig);
    const StereoSignal out = rig.Run(Constant(0.5, 0.2));
    // Left and right gain for each step. The centre has 0.75 on both sides, not half.
    constexpr double kGains[][2] = {{1, 0}, {0, 1}, {0.75, 0.75}};
    for (int step = 0; step < 3; ++step) {
      EXPECT_NEAR(ValueAt(out.left, step + 0.7) / 127, kGains[step][0], 0.02) << step << " " << lead;
      EXPECT_NEAR(ValueAt(out.right, step + 0.7) / 127, kGains[step][1], 0.02) << step << " " << lead;
    }
  }
}

}  // namespace
}  // namespace qvl::test
