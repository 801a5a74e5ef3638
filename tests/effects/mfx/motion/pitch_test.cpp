/*
 * Runs a 1 kHz sine through pitch shifting effects and reads the shift from the strongest
 * frequency that comes out, in cents against the input. Windows cut from the output leave out the
 * onset and, for the stepped effect, the change between steps. Where a control is used, it is
 * assigned to a destination by number and then moved before the signal runs.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"

namespace qvl::test {
namespace {

constexpr double kInput = 1000;

// The splices put the strongest line a few hertz off the true pitch.
constexpr double kTolerance = 40;

// An output of 2000 Hz gives 1200, and one of 500 Hz gives -1200.
double ShiftOf(Samples out) { return Cents(StrongestFrequency(out), kInput); }

TEST(PitchShifter, ShiftsByItsCoarseAndFineSettingsAndByAControl) {
  struct Case {
    int coarse, fine, cents;
  };
  // Coarse 24 with fine 50 is no shift. A coarse unit is 100 cents and a fine unit 2, so 36 and
  // 100 give 12 * 100 + 50 * 2 = 1300.
  for (const auto& [coarse, fine, cents] : {Case{36, 50, 1200}, Case{36, 100, 1300}, Case{31, 50, 700}, Case{24, 50, 0},
                                            Case{24, 0, -100}, Case{12, 50, -1200}}) {
    MfxRig rig(EMEFX_TYPE_STPS, {{EMEFX_STPS_CRS, coarse}, {EMEFX_STPS_FINE, fine}, {EMEFX_STPS_BAL, 100}});
    EXPECT_NEAR(ShiftOf(Between(rig.Run(Sine(kInput, 0.3, 1.5)).left, 0.5, 1.5)), cents, kTolerance) << coarse;
  }

  MfxRig rig(EMEFX_TYPE_STPS, {{EMEFX_STPS_CRS, 12}, {EMEFX_STPS_BAL, 100}});
  rig.Assign(0, 1);
  rig.Control(0, 16384);  // Half of the three octaves.
  // Coarse 12 starts at -1200 cents and the control adds 1800, which makes 600.
  EXPECT_NEAR(ShiftOf(Between(rig.Run(Sine(kInput, 0.3, 1.5)).left, 0.5, 1.5)), 600, kTolerance);
}

TEST(PitchShifter, TwoVoicesHaveTheirOwnPitchPlaceAndDelay) {
  MfxRig rig(EMEFX_TYPE_TVPS, {{EMEFX_TVPS_CRS1, 36},
                               {EMEFX_TVPS_PAN1, 0},
                               {EMEFX_TVPS_CRS2, 19},
                               {EMEFX_TVPS_PAN2, 127},
                               {EMEFX_TVPS_DLY2_MSEC, 400},
                               {EMEFX_TVPS_BAL, 100}});
  rig.Settle();
  const StereoSignal out = rig.Run(Sine(kInput, 0.3, 1.5));
  EXPECT_NEAR(ShiftOf(Between(out.left, 0.5, 1.5)), 1200, kTolerance);
  // This voice enters at about 0.4 s, so the window has to begin later than that.
  EXPECT_NEAR(ShiftOf(Between(out.right, 0.5, 1.5)), -500, kTolerance);
  EXPECT_NEAR((Onset(out.right, 0.02) - Onset(out.left, 0.02)) / kEngineRate, 0.4, 0.05);
}

TEST(StepPitchShifter, EachStepHasItsPitchAndTheGateShortensIt) {
  // A step lasts 0.625 s.
  MfxRig rig(EMEFX_TYPE_STEPPS, {{EMEFX_STEPPS_STEP01, 36},
                                 {EMEFX_STEPPS_STEP02, 19},
                                 {EMEFX_STEPPS_RATE_SYNC, 0},
                                 {EMEFX_STEPPS_RATE_HZ, 2},
                                 {EMEFX_STEPPS_BAL, 100}});
  rig.Assign(0, 6);
  rig.Control(0, 32767);
  const Signal out = rig.Run(Sine(kInput, 0.3, 1.25)).left;
  EXPECT_NEAR(ShiftOf(Between(out, 0.15, 0.55)), 1200, kTolerance);
  // Steps change at 0.625 s, so the two windows lie well inside the first and the second step.
  EXPECT_NEAR(ShiftOf(Between(out, 0.8, 1.2)), -500, kTolerance);

  rig.Set(EMEFX_STEPPS_GATE, 64);
  // The run before ended with the second step, so this one stays within the third, and the gate
  // has to close between 0.25 and 0.45 s.
  const Signal gated = rig.Run(Sine(kInput, 0.3, 0.6)).left;
  EXPECT_LT(Rms(Between(gated, 0.45, 0.58)), Rms(Between(gated, 0.1, 0.25)) / 20);
}

}  // namespace
}  // namespace qvl::test
