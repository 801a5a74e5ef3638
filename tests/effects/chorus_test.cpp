/*
 * Measures the chorus effects from outside: sines give pitch and gain, and impulses give the time
 * and level of each tap. A test sets parameters on its rig and often runs silence first, so that
 * old sound has left the delay lines before the next measurement.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"

namespace qvl::test {
namespace {

constexpr auto kChorus = EffectFamily::kChorus;

// Where an impulse comes out strongest.
int Arrival(Samples out) {
  // Of equal peaks the first wins, and a silent signal gives 0.
  return static_cast<int>(std::ranges::max_element(out, {}, [](float x) { return std::abs(x); }) - out.begin());
}

TEST(Chorus, SweepsItsTwoTapsAgainstEachOther) {
  // 10 ms of pre-delay, and 547 samples of sweep at 0.25 Hz.
  EffectRig rig(kChorus, EMCHO_TYPE_CHO,
                {{EMCHO_CHO_FILT, 0},
                 {EMCHO_CHO_DELAY, 60},
                 {EMCHO_CHO_RATE_HZ, 5},
                 {EMCHO_CHO_DEPTH, 127},
                 {EMCHO_CHO_PHS, 90}});
  const StereoSignal out = rig.Run(Sine(1000, 0.5, 2));
  // Half a cycle at 0.25 Hz lasts 2 s, so the tap moves 547 samples during 2 * kEngineRate
  // samples. That bends 1000 Hz by about 6.2 Hz, down on the left and up on the right. The window
  // from 0.2 to 1.8 s keeps clear of the points where the sweep turns.
  const double shift = 1000 * 547 / (2 * kEngineRate);
  EXPECT_NEAR(StrongestFrequency(Between(out.left, 0.2, 1.8)), 1000 - shift, 0.2);
  EXPECT_NEAR(StrongestFrequency(Between(out.right, 0.2, 1.8)), 1000 + shift, 0.2);

  // Without depth the tap rests at its 10 ms, which is 441 samples. The second echo comes at 2 *
  // 441 + 1, as the way through the feedback costs one sample more.
  rig.Set({{EMCHO_CHO_DEPTH, 0}, {EMCHO_CHO_FB, 64}});
  rig.Run(Silence(1));
  const Signal echoes = rig.Run(Impulse(0.5, 0.1)).left;
  EXPECT_EQ(Arrival(echoes), 441);
  EXPECT_NEAR(echoes[2 * 441 + 1] / echoes[441], 13696 / 32768.0, 0.01);
}

TEST(Chorus, OnlyASyncedSweepFollowsTheClockAndWaitsAtEachTick) {
  EffectRig rig(kChorus, EMCHO_TYPE_CHO, {{EMCHO_CHO_RATE_SYNC, 0}});
  for (const bool synced : {false, true}) {
    rig.Set(EMCHO_CHO_RATE_SYNC, synced);
    EXPECT_EQ(rig.rack().FollowsClock(), synced);
    // Only the growth across the tick counts, so the number is read just before it.
    const int waited = rig.blocksWaited();
    rig.ClockTick();
    EXPECT_EQ(rig.blocksWaited() > waited, synced);
  }
}

TEST(Chorus, FilterTypeShapesTheWetSignal) {
  // The gains are for 100 Hz and 7800 Hz: type 0 passes both, type 1 cuts the high one and type 2
  // the low one. Zero depth keeps the tap still while they are measured.
  for (const auto& [type, low, high] : {std::tuple{0, 0.0, 0.0}, {1, 0.0, -18.8}, {2, -20.0, 0.0}}) {
    EffectRig rig(kChorus, EMCHO_TYPE_CHO, {{EMCHO_CHO_FILT, type}, {EMCHO_CHO_SPLT, 7}, {EMCHO_CHO_DEPTH, 0}});
    EXPECT_NEAR(rig.GainAt(100), low, 0.5);
    EXPECT_NEAR(rig.GainAt(7800), high, 0.5);
  }
}

TEST(Chorus, SoundSetTypeHasItsOwnLevelAndReverbSend) {
  EffectRig rig(kChorus, EMCHO_TYPE_GM2CHO, {{EMCHO_GM2CHO_LEVEL, 64}, {EMCHO_GM2CHO_FB, 0}, {EMCHO_GM2CHO_RATE, 0}});
  // Level 64 of 127 is a factor of 0.504, or -5.95 dB.
  EXPECT_NEAR(rig.GainAt(500), -6, 0.2);
  const auto& mixer = rig.rack().dsp().mixer();
  rig.Mix(0, Silence(0.05));
  EXPECT_EQ(mixer.word(fx::mix::kChorusSendToReverb), 0.5);
  // The other type must take the send back to 0, not leave the 0.5 behind.
  rig.SetType(EMCHO_TYPE_DLY);
  rig.Mix(0, Silence(0.05));
  EXPECT_EQ(mixer.word(fx::mix::kChorusSendToReverb), 0);
}

TEST(ChorusDelay, TapsFollowTheirTimesAndTheTempo) {
  EffectRig rig(kChorus, EMCHO_TYPE_DLY,
                {{EMCHO_DLY_DLY_L_SYNC, 0},
                 {EMCHO_DLY_DLY_L_MSEC, 100},
                 {EMCHO_DLY_DLY_R_NOTE, 12},
                 {EMCHO_DLY_FBK, 49},
                 {EMCHO_DLY_LEVEL_C, 0}});
  const auto arrivals = [&] {
    // The silence outlasts the longest tap, so no echo of the previous impulse can be taken for a
    // new arrival.
    rig.Run(Silence(1.1));
    const StereoSignal out = rig.Run(Impulse(0.5, 1.1));
    EXPECT_NEAR(Peak(out.left), 0.5, 0.01);  // The tap at rest, at unity.
    return std::pair(Arrival(out.left) + 1, Arrival(out.right) + 1);
  };
  EXPECT_EQ(arrivals(), std::pair(4410, 22050));
  // Only the right tap is synced: a quarter note is 22050 samples at the starting tempo and 26460
  // at 100. At 30 it would be 88200, but the tap stops at one second, 44100.
  rig.SetTempo(100);
  rig.Set(EMCHO_DLY_DLY_L_MSEC, 200);
  EXPECT_EQ(arrivals(), std::pair(8820, 26460));
  rig.SetTempo(30);
  EXPECT_EQ(arrivals(), std::pair(8820, 44100));
}

TEST(ChorusDelay, FullFeedbackDiesAwayAndANewTimeMakesNoClick) {
  EffectRig rig(kChorus, EMCHO_TYPE_DLY, {{EMCHO_DLY_DLY_C_SYNC, 0}, {EMCHO_DLY_DLY_C_MSEC, 10}, {EMCHO_DLY_FBK, 98}});
  rig.Settle();
  // By 4.9 s the sound has gone round the 10 ms loop 490 times. At a loop gain of 0.98 that leaves
  // about 0.5 * 0.00005, well under the limit.
  EXPECT_LT(Peak(Between(rig.Run(Impulse(0.5, 5)).left, 4.9, 5)), 1e-4);

  rig.Set({{EMCHO_DLY_FBK, 49}, {EMCHO_DLY_LEVEL_L, 0}});
  const Signal tone = Sine(100, 0.25, 0.32);  // Whole cycles, and whole blocks.
  Signal out = rig.Run(tone).left;
  rig.Set(EMCHO_DLY_DLY_C_MSEC, 15);
  std::ranges::copy(rig.Run(tone).left, std::back_inserter(out));
  // The new time starts at sample 14112, inside this window. The tone itself moves by at most
  // 0.0036 a sample, so 0.01 leaves room for a fade but not for a jump.
  EXPECT_LT(MaxDifference(Samples(out).subspan(10000, 10000), Samples(out).subspan(10001, 10000)), 0.01);
}

}  // namespace
}  // namespace qvl::test
