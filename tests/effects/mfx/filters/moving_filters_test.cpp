/*
 * Tests the filters that move: the swept and the step filter, the wah, the formant filter and the
 * resonator. StillFilter and StillWah build rigs whose modulation is off, so the static response
 * can be measured first, and a test then turns on the movement that it wants. Moving peaks are
 * followed by the centroid of noise in short windows, and timing by whether a tone gets through.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"

namespace qvl::test {
namespace {

enum FilterType { kLowPass, kBandPass, kHighPass, kNotch };

// Cutoff 80 is a frequency word of 1/8, which is 878 Hz. Each 16 more are an octave.
constexpr double kCutoff = 878;

MfxRig StillFilter(FilterType type, int slope, int resonance = 0) {
  // The rig is returned as it is built, so it is made directly in the caller's object. Naming it
  // first would require a type that can be moved or copied.
  return MfxRig(EMEFX_TYPE_SUPFIL, {{EMEFX_SUPFIL_FILT_TYPE, type},
                                    {EMEFX_SUPFIL_FILT_SLOPE, slope},
                                    {EMEFX_SUPFIL_FILT_CUTOFF, 80},
                                    {EMEFX_SUPFIL_FILT_RESO, resonance},
                                    {EMEFX_SUPFIL_MOD_SW, 0},
                                    {EMEFX_SUPFIL_ATTACK, 127}});
}

// Where a filter's peak stands between two times, with white noise in.
double PeakBetween(const Signal& out, double from, double to) { return Centroid(Between(out, from, to)); }

TEST(SweptFilter, EachTypeAndSlopeHasItsResponse) {
  for (int slope : {0, 1, 2}) {
    // Each slope setting adds 12 dB an octave, so two octaves away the level is down by 24, 48 and
    // 72 dB.
    const double twoOctaves = -24.0 * (slope + 1);
    EXPECT_NEAR(StillFilter(kLowPass, slope).GainAt(kCutoff * 4), twoOctaves, slope + 1.5);
    EXPECT_NEAR(StillFilter(kHighPass, slope).GainAt(kCutoff / 4), twoOctaves, slope + 1.5);
    EXPECT_NEAR(StillFilter(kBandPass, slope).GainAt(kCutoff), 0, 0.3);
    EXPECT_LT(StillFilter(kNotch, slope).GainAt(kCutoff), -30);
  }
  MfxRig rig = StillFilter(kLowPass, 0, 112);
  EXPECT_NEAR(rig.GainAt(kCutoff) - rig.GainAt(kCutoff / 8), 18, 0.5);  // A Q of 8.
}

TEST(SweptFilter, TheClockSetsThePhaseOfTheSweep) {
  constexpr int kSquare = 1, kHalfNote = 15;
  MfxRig rig = StillFilter(kLowPass, 2);
  rig.Set({{EMEFX_SUPFIL_MOD_SW, 1},
           {EMEFX_SUPFIL_MOD_WAVE, kSquare},
           {EMEFX_SUPFIL_DEPTH, 127},
           {EMEFX_SUPFIL_RATE_SYNC, 1},
           {EMEFX_SUPFIL_RATE_NOTE, kHalfNote}});
  rig.Run(Silence(0.3));
  // The sweep has already run for 0.3 s, so without the tick its phase would be off. After it the
  // low-pass has to stay shut for the first half second and open for the next, as the windows
  // below expect.
  rig.ClockTick();
  const Signal out = rig.Run(Sine(4000, 0.02, 1)).left;
  EXPECT_LT(Peak(Between(out, 0.1, 0.45)), 0.001);
  EXPECT_GT(Rms(Between(out, 0.55, 0.95)), 0.01);
}

TEST(StepFilter, PlaysItsStepsInOrderAndRestartsEveryTime) {
  Settings settings = {{EMEFX_STEPFIL_RATE_SYNC, 0}, {EMEFX_STEPFIL_RATE_HZ, 20}, {EMEFX_STEPFIL_ATTACK, 127}};
  // Only the third step, number 2, is open enough to pass the 3000 Hz tone. The loop counts on the
  // ids of the 16 steps being consecutive.
  for (int step = 0; step < 16; ++step) settings.push_back({EMEFX_STEPFIL_STEP01 + step, step == 2 ? 127 : 40});
  MfxRig rig(EMEFX_TYPE_STEPFIL, settings);
  rig.Assign(0, 4);
  for (int restart = 0; restart < 2; ++restart) {
    rig.Control(0, 32767);
    const Signal out = rig.Run(Sine(3000, 0.02, 0.4)).left;
    // The control has to fall back before it can rise again. The run of 0.4 s stops inside the
    // seventh step, so the second pass finds the open step on time only if the sequence restarts.
    rig.Control(0, 0);
    for (int step = 0; step < 6; ++step) {
      // A step lasts 1/16 s, and its first half is left out while the filter is still moving. For
      // step 2 the window runs from 0.156 to 0.181 s.
      EXPECT_EQ(Rms(Between(out, (step + 0.5) / 16, (step + 0.9) / 16)) > 0.002, step == 2) << restart << " " << step;
    }
  }
}

// The set-up waits a block before it writes the filter. The sections take nothing in till then, so a tone that plays
// through the set-up comes out no louder than itself; had they been open, the first millisecond would ring at 0.54.
TEST(StepFilter, ATonePlayingThroughTheSetupStartsFromRest) {
  const Signal tone = Sine(1000, 0.1, 0.2);
  MfxRig rig(EMEFX_TYPE_THRU);
  rig.PlayWhileWaiting(tone);
  const int waited = rig.blocksWaited();
  rig.SetType(EMEFX_TYPE_STEPFIL);
  // This is how much of the tone the set-up used up. The run below goes on from that very sample,
  // since a jump in the tone would make a click of its own.
  const std::ptrdiff_t played = std::ptrdiff_t{fx::kBlockSize} * (rig.blocksWaited() - waited);
  ASSERT_GT(played, 0);
  const Signal out = rig.Run(Signal(tone.begin() + played, tone.end())).left;
  EXPECT_LT(Peak(Between(out, 0, 0.001)), 0.12);
}

MfxRig StillWah(int manual) {
  return MfxRig(EMEFX_TYPE_WAH, {{EMEFX_WAH_MODE, 1},
                                 {EMEFX_WAH_MANUAL, manual},
                                 {EMEFX_WAH_PEAK, 127},
                                 {EMEFX_WAH_SENS, 0},
                                 {EMEFX_WAH_DEPTH, 0}});
}

// The lowest position is an angle of pi / 64, and the highest that the manual reaches 0.667; the filter takes 0.726 of
// it.
TEST(Wah, ManualAndTouchMoveThePeak) {
  const auto peak = [](MfxRig& rig) {
    const Signal out = rig.Run(Noise(0.02, 1.5)).right;
    return StrongestFrequency(Between(out, 0.5, 1.5));
  };
  MfxRig rig = StillWah(0);
  // At 44100 Hz, pi / 64 times 0.726 is 0.0356 radians a sample, or 250 Hz.
  EXPECT_NEAR(peak(rig), 250, 25);
  rig.Set(EMEFX_WAH_MANUAL, 127);
  EXPECT_NEAR(peak(rig), 3470, 300);
  // With this polarity a louder input pushes the peak down, from the 3470 Hz of the manual to
  // below 450.
  rig.Set({{EMEFX_WAH_SENS, 127}, {EMEFX_WAH_POLARITY, 1}});
  EXPECT_LT(peak(rig), 450);
}

TEST(Wah, ThePhaseSetsTheChannelsAgainstEachOther) {
  MfxRig rig = StillWah(30);
  rig.Set({{EMEFX_WAH_DEPTH, 127}, {EMEFX_WAH_RATE_HZ, 10}, {EMEFX_WAH_PHS, 90}});
  const StereoSignal out = rig.Run(Noise(0.02, 2));
  EXPECT_GT(PeakBetween(out.left, 0.8, 1), 2 * PeakBetween(out.right, 0.8, 1));
  // A second later the sides have changed places, which a fixed offset between them could not do.
  EXPECT_GT(PeakBetween(out.right, 1.8, 2), 2 * PeakBetween(out.left, 1.8, 2));
}

// A is strongest at its first formant, near 1070 Hz, and U at its own, near 165 Hz.
TEST(Formant, TheManualChoosesTheVowelAndANoteRestartsTheSweep) {
  constexpr int kA = 0, kU = 4;
  MfxRig rig(EMEFX_TYPE_FORMANT, {{EMEFX_FORMANT_DRIVE_SW, 0},
                                  {EMEFX_FORMANT_VOWEL1, kA},
                                  {EMEFX_FORMANT_VOWEL2, kU},
                                  {EMEFX_FORMANT_DEPTH, 0},
                                  {EMEFX_FORMANT_MANUAL, 0}});
  EXPECT_GT(rig.GainAt(1070), rig.GainAt(165) + 6);
  rig.Set(EMEFX_FORMANT_MANUAL, 100);
  EXPECT_GT(rig.GainAt(165), rig.GainAt(1070) + 6);

  rig.Set(
      {{EMEFX_FORMANT_DEPTH, 127}, {EMEFX_FORMANT_MANUAL, 50}, {EMEFX_FORMANT_KS_SW, 1}, {EMEFX_FORMANT_RATE_HZ, 20}});
  const auto noteAfter = [&](double pause) {
    rig.Run(Silence(pause));
    return rig.Run(Sine(1070, 0.02, 0.8)).left;
  };
  // The notes start 0.8 + 0.6 = 1.4 s apart, so a sweep that ran on freely would generally meet
  // them at different phases. The comparison leaves out the first 0.1 s, where the notes may still
  // differ.
  const Signal first = noteAfter(0.3);
  const Signal second = noteAfter(0.6);
  EXPECT_LT(MaxDifference(Between(first, 0.1, 0.8), Between(second, 0.1, 0.8)), 0.02 * Peak(first));
}

TEST(Resonator, RingsOnBothSidesAndLongerWithThePedalDown) {
  const auto ring = [](int pedal) {
    MfxRig rig(EMEFX_TYPE_SYMRESO, {{EMEFX_SYMRESO_DEPTH, 127}, {EMEFX_SYMRESO_DAMP, pedal}, {EMEFX_SYMRESO_LID, 1}});
    rig.Settle();
    // Only the left input is struck, so whatever sounds on the right comes from the resonance.
    return rig.Run(Impulse(0.5, 6), Silence(6));
  };
  const StereoSignal damped = ring(0), free = ring(127);
  EXPECT_NEAR(free.left[0], 0.5, 0.01);
  EXPECT_EQ(Onset(free.right, 1e-6), 534);  // The shortest tap.
  EXPECT_GT(Rms(Between(free.right, 1, 2)), 100 * Rms(Between(damped.right, 1, 2)));
  // Even with the pedal down the ringing has to die away. The early window starts at 0.1 s to keep
  // the direct impulse out of it.
  EXPECT_LT(Rms(Between(free.left, 5, 6)), 0.1 * Rms(Between(free.left, 0.1, 1.1)));
}

}  // namespace
}  // namespace qvl::test
