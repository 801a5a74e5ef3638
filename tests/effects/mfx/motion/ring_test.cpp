/*
 * Checks ring modulation by the lines it leaves in the spectrum: carrier plus and minus input. A
 * constant input lays the carrier itself bare, while a sine shows the two sidebands around it. The
 * stepped effect is triggered through a control, and its rig is reused from pass to pass, so the
 * steps run on between triggers.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"

namespace qvl::test {
namespace {

TEST(RingModulator, LeavesOnlyTheSumAndDifferenceOfSignalAndCarrier) {
  MfxRig rig(EMEFX_TYPE_RING, {{EMEFX_RING_FREQ, 69}, {EMEFX_RING_BAL, 100}});
  rig.Settle();
  // A constant has frequency 0, so sum and difference both fall on the carrier.
  EXPECT_NEAR(StrongestFrequency(rig.Run(Constant(0.5, 0.5)).left), 439.6, 0.1);

  const Signal out = rig.Run(Sine(1000, 0.5, 0.5)).left;
  EXPECT_GT(AmplitudeAt(out, 1439.6), 0.1);
  // The sidebands lie at 1000 - 439.6 and 1000 + 439.6 Hz and are equally strong.
  EXPECT_NEAR(AmplitudeAt(out, 560.4), AmplitudeAt(out, 1439.6), 0.01);
  EXPECT_LT(AmplitudeAt(out, 1000), 0.005);
}

TEST(RingModulator, TheInputsLevelMovesTheCarrierEitherWay) {
  MfxRig rig(EMEFX_TYPE_RING, {{EMEFX_RING_FREQ, 69}, {EMEFX_RING_BAL, 100}, {EMEFX_RING_SENS, 30}});
  for (const int down : {0, 1}) {
    rig.Set(EMEFX_RING_POLARITY, down);
    const double sideband = StrongestFrequency(Between(rig.Run(Sine(5000, 0.01, 1)).left, 0.5, 1));
    // Either sideband may win, so the distance from 5000 Hz is taken. What exceeds 439.6 is how
    // far the level pushed the carrier.
    const double push = std::abs(sideband - 5000) - 439.6;
    EXPECT_GT(down ? -push : push, 10) << down;
  }
}

TEST(StepRingModulator, EachStepHasItsCarrierAndEveryTriggerStartsThemAgain) {
  // A cycle of four seconds, so a step lasts a quarter of one.
  MfxRig rig(EMEFX_TYPE_STEPRING, {{EMEFX_STEPRING_STEP01, 69},
                                   {EMEFX_STEPRING_STEP02, 81},
                                   {EMEFX_STEPRING_RATE_SYNC, 0},
                                   {EMEFX_STEPRING_RATE_HZ, 5},
                                   {EMEFX_STEPRING_ATTACK, 127},
                                   {EMEFX_STEPRING_BAL, 100}});
  rig.Assign(0, 4);
  // Each rise of the trigger starts the steps again, wherever they are.
  for (const double lead : {0.0, 0.3, 0.41}) {
    // The second pass triggers 0.5 + 0.3 = 0.8 s after the last trigger, in the fourth step.
    rig.Run(Constant(0.5, lead));
    // The control is still high from the pass before, and without going to zero it could not rise.
    rig.Control(0, 0);
    rig.Control(0, 32767);
    const Signal out = rig.Run(Constant(0.5, 0.5)).left;
    EXPECT_NEAR(StrongestFrequency(Between(out, 0.05, 0.22)), 440, 3) << lead;
    EXPECT_NEAR(StrongestFrequency(Between(out, 0.3, 0.47)), 880, 3) << lead;
  }
}

}  // namespace
}  // namespace qvl::test
