/*
 * Checks the equaliser, spectrum, isolator, low boost and enhancer by the gain that they give a
 * steady sine. StereoGain measures it and fails the test if the channels differ, while GainAt or a
 * plain run takes over where the input level matters or the two sides are meant to be unlike.
 * Levels are small except where clipping is the point.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"

namespace qvl::test {
namespace {

// The gain of the left channel in dB, once the right one is seen to match it.
double StereoGain(MfxRig& rig, double hertz) {
  // Only the last 0.2 s are measured, when the filters have settled, but the channels have to
  // match over the whole run.
  const StereoSignal out = rig.Run(Sine(hertz, 0.02, 0.6));
  EXPECT_LT(MaxDifference(out.left, out.right), 1e-7) << hertz;
  return Decibels(AmplitudeAt(Between(out.left, 0.4, 0.6), hertz) / 0.02);
}

TEST(Equaliser, EachBandBoostsAndCutsByFifteenDecibels) {
  struct Case {
    int gain;
    double inside, outside;
  };
  for (const auto& [gain, inside, outside] :
       {Case{EMEFX_STEQ_LO_GAIN, 20, 10000}, Case{EMEFX_STEQ_MID1_GAIN, 500, 10000},
        Case{EMEFX_STEQ_MID2_GAIN, 4000, 100}, Case{EMEFX_STEQ_HI_GAIN, 21000, 100}}) {
    for (int step : {0, 30}) {
      MfxRig rig(EMEFX_TYPE_STEQ, {{EMEFX_STEQ_MID1_FREQ, 4},
                                   {EMEFX_STEQ_MID1_Q, 2},
                                   {EMEFX_STEQ_MID2_FREQ, 13},
                                   {EMEFX_STEQ_MID2_Q, 2},
                                   {gain, step}});
      // A step is 1 dB and 15 is flat, so step 0 is due to give -15 dB and step 30 gives 15 dB.
      EXPECT_NEAR(StereoGain(rig, inside), step - 15, 0.4) << inside;
      EXPECT_NEAR(StereoGain(rig, outside), 0, 0.4) << inside;
    }
  }
}

TEST(Spectrum, EachBandPeaksAtItsFrequency) {
  Settings flat = {{EMEFX_SPECT_WIDTH, 4}};
  for (int param = EMEFX_SPECT_BAND1; param <= EMEFX_SPECT_BAND8; ++param) flat.push_back({param, 15});
  int band = EMEFX_SPECT_BAND1;
  for (double hertz : {250, 500, 1000, 1250, 2000, 3150, 4000, 8000}) {
    MfxRig rig(EMEFX_TYPE_SPECT, flat);
    EXPECT_NEAR(StereoGain(rig, hertz), 0, 0.01);
    // The band moves on in step with the frequency, so the list of frequencies must follow the
    // order of the parameter ids. A new rig each time keeps the other bands flat.
    rig.Set(band++, 27);
    EXPECT_NEAR(StereoGain(rig, hertz), 12, 0.4) << hertz;
  }
}

const Settings kOpenIsolator = {
    {EMEFX_ISOLATE_LO_LEVEL, 60}, {EMEFX_ISOLATE_MID_LEVEL, 60}, {EMEFX_ISOLATE_HI_LEVEL, 60}};

TEST(Isolator, EachBandCanBeTakenOut) {
  for (const auto& [param, hertz] :
       {std::pair{EMEFX_ISOLATE_LO_LEVEL, 90}, {EMEFX_ISOLATE_MID_LEVEL, 1200}, {EMEFX_ISOLATE_HI_LEVEL, 12000}}) {
    MfxRig rig(EMEFX_TYPE_ISOLATE, kOpenIsolator);
    EXPECT_NEAR(StereoGain(rig, hertz), 0, 0.7) << hertz;
    rig.Set(param, 0);
    EXPECT_LT(StereoGain(rig, hertz), -30) << hertz;
  }
}

TEST(Isolator, AntiPhaseCancelsTheCentreOnlyAndLoudInputClips) {
  MfxRig rig(EMEFX_TYPE_ISOLATE, kOpenIsolator);
  // The quotient is 0.35, or about -9.1 dB. The fundamental of a true square wave is 4 / pi = 1.27
  // times its height.
  EXPECT_NEAR(rig.GainAt(1200, 0.9), Decibels(0.25 * 1.26 / 0.9), 1.5);  // Nearly a square wave of 0.25.
  rig.Set({{EMEFX_ISOLATE_MID_AP_SW, 1}, {EMEFX_ISOLATE_MID_AP, 127}});
  EXPECT_LT(StereoGain(rig, 1200), -30);
  // With one side silent there is nothing to cancel the tone, so it has to come through whole.
  const Signal side = rig.Run(Sine(1200, 0.1, 0.3), Silence(0.3)).left;
  EXPECT_NEAR(AmplitudeAt(Between(side, 0.1, 0.3), 1200), 0.1, 0.01);
}

TEST(LowBoost, RaisesItsBandByTwelveDecibelsAndNarrowsWithWidth) {
  // Each width has to be over 1 dB weaker at 200 Hz than the one before, and the first is held
  // against the full boost, so it must stay below 11 dB.
  double octaveAbove = 12;
  for (int width : {0, 1, 2}) {
    MfxRig rig(EMEFX_TYPE_BOOST, {{EMEFX_BOOST_FREQ, 6}, {EMEFX_BOOST_GAIN, 12}, {EMEFX_BOOST_WIDTH, width}});
    EXPECT_NEAR(StereoGain(rig, 100), 12, 0.5);
    const double gain = StereoGain(rig, 200);
    EXPECT_LT(gain, octaveAbove - 1);
    octaveAbove = gain;
    EXPECT_NEAR(StereoGain(rig, 5000), 0, 0.3);
  }
}

TEST(Enhancer, LiftsTheHighsUntilTheyClipAndLeavesTheLows) {
  MfxRig rig(EMEFX_TYPE_EH, {{EMEFX_EH_SENS, 127}, {EMEFX_EH_MIX, 127}});
  EXPECT_NEAR(StereoGain(rig, 100), 0, 0.2);
  EXPECT_GT(rig.GainAt(10000, 0.005), 10);
  const Signal loud = rig.Run(Sine(3000, 0.5, 0.3)).left;
  // The third harmonic of a square wave is 4 / (3 pi) = 0.424 of its height, which makes about
  // 0.031 here.
  EXPECT_NEAR(AmplitudeAt(Between(loud, 0.1, 0.3), 9000), 0.125 * 0.424 * 0.58, 0.004);  // A square wave, low-passed.
}

}  // namespace
}  // namespace qvl::test
