/*
 * Draws the gain curve of tremolo and auto pan by running a constant of 1 through them, then
 * compares points on it with the expected wave. A shared builder gives a tremolo at 1 Hz with full
 * depth, which tests change before they run a signal. Controls and shelves are measured with tones
 * instead, as these need a spectrum or a gain at one frequency.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/rig.h"

namespace qvl::test {
namespace {

// The values go straight into the wave parameter, so their order matters.
enum Wave { kTriangle, kSquare, kSine, kRisingSaw, kFallingSaw };

// The shelves are flat, so a constant input draws the gain.
StereoSignal Gains(MfxRig& rig, double seconds) { return rig.Run(Constant(1, seconds)); }

MfxRig Tremolo(Wave wave, int depth = 127) {
  return MfxRig(EMEFX_TYPE_TRE, {{EMEFX_TRE_MOD_WAVE, wave},
                                 {EMEFX_TRE_RATE_SYNC, 0},
                                 {EMEFX_TRE_RATE_HZ, 20},
                                 {EMEFX_TRE_DEPTH, depth},
                                 {EMEFX_TRE_LEVEL, 127}});
}

float At(const Signal& signal, double seconds) { return signal[static_cast<size_t>(seconds * kEngineRate)]; }

TEST(Tremolo, EachWaveDrawsItsShapeAtOneHertz) {
  struct Case {
    Wave wave;
    std::array<double, 4> eighths;  // The gain at 1/8, 3/8, 5/8 and 7/8 of the second cycle.
  };
  // The triangle starts at 0 and peaks at mid-cycle, while the saws start at 0.5 and jump there.
  // The sine is made of parabolas: an eighth into the cycle it gives 0.5 + 0.5 * 0.75 = 0.875,
  // where a true sine would give 0.854.
  for (const auto& [wave, eighths] :
       {Case{kTriangle, {0.25, 0.75, 0.75, 0.25}}, Case{kSquare, {1, 1, 0, 0}},
        Case{kSine, {0.875, 0.875, 0.125, 0.125}}, Case{kRisingSaw, {0.625, 0.875, 0.125, 0.375}},
        Case{kFallingSaw, {0.375, 0.125, 0.875, 0.625}}}) {
    MfxRig rig = Tremolo(wave);
    const StereoSignal gain = Gains(rig, 2);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(At(gain.left, 1.125 + i / 4.0), eighths[i], 0.01) << wave << " " << i;
    EXPECT_EQ(gain.left, gain.right);
  }
}

TEST(Tremolo, AutoPanMovesTheChannelsAgainstEachOther) {
  MfxRig rig(EMEFX_TYPE_AUTOPAN, {{EMEFX_AUTOPAN_DEPTH, 127}, {EMEFX_AUTOPAN_LEVEL, 127}});
  EXPECT_EQ(rig.program(), fx::MfxProgramId::kTrepan);
  Gains(rig, 0.1);
  const StereoSignal gain = Gains(rig, 2);
  EXPECT_GT(std::ranges::max(gain.left) - std::ranges::min(gain.left), 0.9);
  // The two gains are mirror images, so their sum stays at 1 while each swings.
  for (size_t i = 0; i < gain.left.size(); i += 1000) EXPECT_NEAR(gain.left[i] + gain.right[i], 1, 0.002);
}

TEST(Tremolo, SyncedRateFollowsTheTempoAndTheClockSetsThePhase) {
  constexpr int kQuarterNote = 12;
  MfxRig rig = Tremolo(kRisingSaw);
  rig.Set({{EMEFX_TRE_RATE_SYNC, 1}, {EMEFX_TRE_RATE_NOTE, kQuarterNote}});
  rig.SetTempo(90);
  // At 1.5 Hz this leaves the LFO about 0.55 of a cycle on, a place the tick has to override.
  Gains(rig, 0.37);
  rig.ClockTick();  // The first of a beat.
  const Signal gain = Gains(rig, 1).left;
  // A beat lasts 60 / 90 = 2/3 s, so 1/6 s is a quarter of a cycle. The tick puts the saw at its
  // bottom, hence 0.25, and 5/6 s is one cycle later.
  EXPECT_NEAR(At(gain, 1 / 6.0), 0.25, 0.01);
  EXPECT_NEAR(At(gain, 5 / 6.0), 0.25, 0.01);
}

TEST(Tremolo, ControlsReachRateAndDepth) {
  MfxRig rig = Tremolo(kSine, 0);
  rig.Assign(0, 1);
  rig.Assign(1, 2);
  rig.Control(0, 32767);
  rig.Control(1, 32767);
  const Signal out = rig.Run(Sine(1000, 0.5, 1.1)).left;
  // The gain swings by 0.5 around 0.5, so an input of 0.5 gets sidebands of 0.5 * 0.5 / 2 = 0.125.
  // One second holds whole cycles of both tones.
  EXPECT_NEAR(AmplitudeAt(Between(out, 0.1, 1.1), 1010), 0.125, 0.01);  // A sideband of full modulation at 10 Hz.
}

TEST(Tremolo, OutputShelvesCutAndBoost) {
  MfxRig rig = Tremolo(kSine, 0);
  rig.Set({{EMEFX_TRE_EQ_LO, 30}, {EMEFX_TRE_EQ_HI, 0}});
  // A shelf unit is 1 dB and 15 is flat, so 30 gives +15 and 0 gives -15. Depth 0 keeps the
  // tremolo from disturbing the measurement.
  EXPECT_NEAR(rig.GainAt(20), 15, 0.5);
  EXPECT_NEAR(rig.GainAt(20000), -15, 0.5);
}

}  // namespace
}  // namespace qvl::test
