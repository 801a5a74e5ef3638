/*
 * Checks the delay effects by where their echoes fall. Most tests set free times in milliseconds,
 * send an impulse through `Response` and compare it with a list of sample positions and levels for
 * each side; 10 ms is 441 samples. Moving taps are judged with sines instead, by pitch or by how
 * smooth the output stays. Several types answer one sample early or two late, and the lists state
 * this exactly.
 */
#include <cmath>
#include <numbers>

#include "effects/mfx/echoes.h"

namespace qvl::test {
namespace {

// The feedback setting at which each repeat has half the level of the one before.
constexpr int kHalfFeedback = 74;

// Sets the delay time whose sync switch is `sync`.
void SetFreeTime(MfxRig& rig, int sync, int milliseconds) { rig.Set({{sync, 0}, {sync + 1, milliseconds}}); }

// Compares every sample with the next, so it needs at least one sample: the size is unsigned.
double LargestStep(Samples samples) { return MaxDifference(samples.first(samples.size() - 1), samples.subspan(1)); }

TEST(Delays, StereoDelayRepeatsOnTimeStraightOrCrossed) {
  MfxRig rig(EMEFX_TYPE_STDLY, {{EMEFX_STDLY_FBK, kHalfFeedback},
                                {EMEFX_STDLY_HF_DAMP, kNoDamping},
                                {EMEFX_STDLY_PHS_L, 1},
                                {EMEFX_STDLY_BAL, 50}});
  // `SetFreeTime` turns the sync off and writes the parameter right after the switch, so it relies
  // on the milliseconds following the switch in the numbering.
  SetFreeTime(rig, EMEFX_STDLY_DLY_L_SYNC, 100);
  SetFreeTime(rig, EMEFX_STDLY_DLY_R_SYNC, 120);
  StereoSignal out = Response(rig, 0.31);
  // The inverted phase acts on the feedback, so the left repeats change sign each time: 1, -0.5,
  // 0.25. The entry at 0 is the dry impulse.
  ExpectEchoes(out.left, {{0, 1}, {4410, 1}, {8820, -0.5}, {13230, 0.25}});
  ExpectEchoes(out.right, {{0, 1}, {5292, 1}, {10584, 0.5}});

  // Empties both lines, so that repeats of the first impulse do not reach the crossed measurement.
  rig.Run(Silence(1));
  rig.Set({{EMEFX_STDLY_FBK_MODE, 1}, {EMEFX_STDLY_PHS_L, 0}});
  // Only the left input gets an impulse. Crossed, it sounds on the right after 5292 samples, on
  // the left 4410 later at 9702, and on the right again at 14994, losing half on each crossing.
  out = Response(rig, 0.35, 1, 0);
  ExpectEchoes(out.left, {{0, 1}, {9702, 0.5}});
  ExpectEchoes(out.right, {{5292, 1}, {14994, 0.25}});
}

TEST(Delays, LongDelayComesASampleEarlyAndFollowsTheTempoUpToItsLimit) {
  MfxRig rig(EMEFX_TYPE_MONODLY, {{EMEFX_MONODLY_FBK, kNoFeedback},
                                  {EMEFX_MONODLY_HF_DAMP, kNoDamping},
                                  {EMEFX_MONODLY_PAN, 127},
                                  {EMEFX_MONODLY_BAL, kEffectOnly}});
  SetFreeTime(rig, EMEFX_MONODLY_DLY_SYNC, 100);
  const StereoSignal out = Response(rig, 3);
  ExpectEchoes(out.left, {});
  ExpectEchoes(out.right, {{4409, 1}});

  rig.Set({{EMEFX_MONODLY_DLY_SYNC, 1}, {EMEFX_MONODLY_DLY_NOTE, kQuarterNote}});
  // A quarter note is 60 / tempo seconds, so 90 gives 29400 samples. At 20 it would be 132300, but
  // the delay ends at 2.6 s, which is 114660.
  for (const auto& [tempo, samples] : {std::pair{120, 22050}, {90, 29400}, {20, 114660}}) {
    rig.SetTempo(tempo);
    ExpectEchoes(Response(rig, 3).right, {{samples - 1, 1}});
  }
}

TEST(Delays, ANewTimeFadesInAndDampingDullsTheEcho) {
  MfxRig rig(EMEFX_TYPE_STDLY,
             {{EMEFX_STDLY_FBK, kNoFeedback}, {EMEFX_STDLY_HF_DAMP, kNoDamping}, {EMEFX_STDLY_BAL, kEffectOnly}});
  SetFreeTime(rig, EMEFX_STDLY_DLY_L_SYNC, 20);
  // The run holds 20 whole cycles of 320 samples, so one run joins the next without a step, and
  // any jump in the output comes from the change of time.
  const Signal tone = Sine(kEngineRate / 320, 0.25, 6400 / kEngineRate);
  Signal out = rig.Run(tone).left;
  for (int milliseconds : {53, 24, 71}) {
    SetFreeTime(rig, EMEFX_STDLY_DLY_L_SYNC, milliseconds);
    const Signal more = rig.Run(tone).left;
    out.insert(out.end(), more.begin(), more.end());
  }
  EXPECT_LT(LargestStep(out), 2.5 * LargestStep(tone));

  rig.Set(EMEFX_STDLY_HF_DAMP, 7);  // 1 kHz
  // The damping's corner lies at the measured frequency, where the level is down by 3 dB.
  EXPECT_NEAR(rig.GainAt(1000), -3, 0.3);
}

TEST(Delays, SerialDelayEchoesAtBothTimesAndAtTheirSum) {
  MfxRig rig(EMEFX_TYPE_DLYSDLY, {{EMEFX_DLYSDLY_DLY1_FBK, kNoFeedback},
                                  {EMEFX_DLYSDLY_DLY1_HF_DAMP, kNoDamping},
                                  {EMEFX_DLYSDLY_DLY2_FBK, kHalfFeedback},
                                  {EMEFX_DLYSDLY_DLY2_HF_DAMP, kNoDamping},
                                  {EMEFX_DLYSDLY_PAN, 0},
                                  {EMEFX_DLYSDLY_BAL, kEffectOnly}});
  SetFreeTime(rig, EMEFX_DLYSDLY_DLY1_SYNC, 30);
  SetFreeTime(rig, EMEFX_DLYSDLY_DLY2_SYNC, 100);
  // The input feeds both delays, so each sounds alone, at 1322 and 4409. The first also feeds the
  // second, which gives their sum, 5731. The echo at 8819 is the second delay's own repeat, 4410
  // samples after its first.
  ExpectEchoes(Response(rig, 0.21).left, {{1322, 1}, {4409, 1}, {5731, 1}, {8819, 0.5}});
}

// A triangle that moves the tap by 2188 samples in each half second bends the pitch by a tenth, down and then up.
TEST(Delays, ModulatedDelayBendsTheSidesApart) {
  MfxRig rig(EMEFX_TYPE_MODDLY, {{EMEFX_MODDLY_FBK, kNoFeedback},
                                 {EMEFX_MODDLY_RATE_HZ, 20},
                                 {EMEFX_MODDLY_DEPTH, 127},
                                 {EMEFX_MODDLY_PHS, 90},
                                 {EMEFX_MODDLY_BAL, kEffectOnly}});
  SetFreeTime(rig, EMEFX_MODDLY_DLY_L_SYNC, 10);
  SetFreeTime(rig, EMEFX_MODDLY_DLY_R_SYNC, 10);
  const StereoSignal out = rig.Run(Sine(1000, 0.25, 1));
  // 2188 samples in 22050 is a slope of 0.0992, which takes 1000 Hz to 900.8 or 1099.2. Each
  // window lies inside one half of the cycle, so it sees a single pitch, and the last check finds
  // the left side on its way back.
  EXPECT_NEAR(StrongestFrequency(Between(out.left, 0.1, 0.4)), 900.8, 1);
  EXPECT_NEAR(StrongestFrequency(Between(out.right, 0.1, 0.4)), 1099.2, 1);
  EXPECT_NEAR(StrongestFrequency(Between(out.left, 0.6, 0.9)), 1099.2, 1);
}

TEST(Delays, TapsLandOnTheirSides) {
  MfxRig three(
      EMEFX_TYPE_TRIDLY,
      {{EMEFX_TRIDLY_FBK, kHalfFeedback}, {EMEFX_TRIDLY_HF_DAMP, kNoDamping}, {EMEFX_TRIDLY_BAL, kEffectOnly}});
  SetFreeTime(three, EMEFX_TRIDLY_DLY_L_SYNC, 10);
  SetFreeTime(three, EMEFX_TRIDLY_DLY_R_SYNC, 20);
  SetFreeTime(three, EMEFX_TRIDLY_DLY_C_SYNC, 100);
  StereoSignal out = Response(three, 0.15);
  // The centre tap sounds on both sides at half level. The feedback is taken at the centre time:
  // the last echoes are the side taps again, 4410 samples later and at half their level.
  ExpectEchoes(out.left, {{440, 0.5}, {4409, 0.5}, {4850, 0.25}});
  ExpectEchoes(out.right, {{881, 0.5}, {4409, 0.5}, {5291, 0.25}});

  MfxRig four(
      EMEFX_TYPE_QUADDLY,
      {{EMEFX_QUADDLY_FBK, kNoFeedback}, {EMEFX_QUADDLY_HF_DAMP, kNoDamping}, {EMEFX_QUADDLY_BAL, kEffectOnly}});
  MfxRig panned(EMEFX_TYPE_MTDLY,
                {{EMEFX_MTDLY_FBK, kNoFeedback}, {EMEFX_MTDLY_HF_DAMP, kNoDamping}, {EMEFX_MTDLY_BAL, kEffectOnly}});
  for (int tap = 0; tap < 4; ++tap) {
    // Each tap has three time parameters, so its switch lies three after the previous one. Levels
    // and pans lie one apart.
    SetFreeTime(four, EMEFX_QUADDLY_DLY1_SYNC + 3 * tap, 10 * (tap + 1));
    SetFreeTime(panned, EMEFX_MTDLY_DLY1_SYNC + 3 * tap, 10 * (tap + 1));
    four.Set(EMEFX_QUADDLY_LEVEL1 + tap, 127);
    // The third tap is silenced and the second goes left, so in the panned type 881 is alone on
    // the left and 1322 is missing from both sides.
    panned.Set({{EMEFX_MTDLY_LEVEL1 + tap, tap == 2 ? 0 : 127}, {EMEFX_MTDLY_PAN1 + tap, tap == 1 ? 0 : 127}});
  }
  out = Response(four, 0.1);
  // This type has fixed places for its taps. The right side mirrors the left, and the outer taps
  // are inverted on their louder side.
  ExpectEchoes(out.left, {{440, -0.8}, {881, 0.6}, {1322, 0.4}, {1763, 0.2}});
  ExpectEchoes(out.right, {{440, 0.2}, {881, 0.4}, {1322, 0.6}, {1763, -0.8}});
  out = Response(panned, 0.1);
  ExpectEchoes(out.left, {{881, 1}});
  ExpectEchoes(out.right, {{440, 1}, {1763, 1}});
}

// The first pulse starts a segment of half the time. The next segment plays both pulses of that one, the later first.
TEST(Delays, ReverseDelayTurnsTimeRoundOnceTheInputIsLoudEnough) {
  Signal pulses = Silence(1);
  pulses[0] = 0.05F;
  pulses[2000] = 0.05F;
  pulses[3000] = -0.04F;
  MfxRig rig(EMEFX_TYPE_RVSDLY, {{EMEFX_RVSDLY_THRESHOLD, 127},
                                 {EMEFX_RVSDLY_DLYR_FBK, kNoFeedback},
                                 {EMEFX_RVSDLY_DLYR_HF_DAMP, kNoDamping},
                                 {EMEFX_RVSDLY_DLYR_PAN, 0},
                                 {EMEFX_RVSDLY_DLYR_LVL, 127},
                                 {EMEFX_RVSDLY_DLY1_PAN, 127},
                                 {EMEFX_RVSDLY_DLY1_LVL, 127},
                                 {EMEFX_RVSDLY_DLY2_LVL, 0},
                                 {EMEFX_RVSDLY_DLY3_FBK, kNoFeedback},
                                 {EMEFX_RVSDLY_DLY_HF_DAMP, kNoDamping},
                                 {EMEFX_RVSDLY_BAL, kEffectOnly}});
  SetFreeTime(rig, EMEFX_RVSDLY_DLYR_SYNC, 200);
  SetFreeTime(rig, EMEFX_RVSDLY_DLY1_SYNC, 300);
  rig.Settle();
  // At the highest threshold these pulses do not start a segment, so nothing is heard.
  EXPECT_LT(Peak(rig.Run(pulses).left), 1e-6);

  rig.Set(EMEFX_RVSDLY_THRESHOLD, 60);
  const StereoSignal out = rig.Run(pulses);
  // Half of 200 ms is 4410 samples, less one. A pulse at time t in the first segment returns at
  // kMirror - t, so the one at 3000 comes out at 5818, before the one at 2000 at 6818.
  constexpr int kMirror = 2 * 4409;
  ExpectEchoes(out.left, {{kMirror - 3000, -0.04}, {kMirror - 2000, 0.05}});
  // The first forward delay repeats the reversed sound, not the input: both pulses come again 300
  // ms later, less one sample.
  ExpectEchoes(out.right, {{kMirror - 3000 + 13229, -0.04}, {kMirror - 2000 + 13229, 0.05}});
}

TEST(Delays, GlidingDelaysStartOnTheirTime) {
  MfxRig shuffle(EMEFX_TYPE_SFDLY, {{EMEFX_SFDLY_DLY_SYNC, 1},
                                    {EMEFX_SFDLY_DLY_NOTE, kQuarterNote},
                                    {EMEFX_SFDLY_SHUFFLE, 60},
                                    {EMEFX_SFDLY_ACCEL, 0},
                                    {EMEFX_SFDLY_FBK, kHalfFeedback},
                                    {EMEFX_SFDLY_HF_DAMP, kNoDamping},
                                    {EMEFX_SFDLY_PAN_A, 0},
                                    {EMEFX_SFDLY_PAN_B, 127},
                                    {EMEFX_SFDLY_BAL, kEffectOnly}});
  StereoSignal out = Response(shuffle, 1.1);
  // The left tap takes the full quarter note, 22050 samples, and comes two samples late. The right
  // tap takes 60 % of it, 13230. Both repeat after 22053 samples, so the feedback goes round the
  // full time and not the shuffled one.
  ExpectEchoes(out.left, {{22052, 1}, {44105, 0.5}});
  ExpectEchoes(out.right, {{13232, 1}, {35285, 0.5}});

  MfxRig stereo(EMEFX_TYPE_STTMDLY, {{EMEFX_STTMDLY_DLY_SYNC, 0},
                                     {EMEFX_STTMDLY_DLY_MSEC, 1300},
                                     {EMEFX_STTMDLY_HF_DAMP, kNoDamping},
                                     {EMEFX_STTMDLY_BAL, kEffectOnly}});
  // The two inputs differ in sign and level, which shows that each side keeps to its own channel.
  // 1300 ms is 57330 samples, again two late.
  out = Response(stereo, 1.4, 1, -0.5);
  ExpectEchoes(out.left, {{57332, 1}});
  ExpectEchoes(out.right, {{57332, -0.5}});
}

// At acceleration 9 the time covers 232 / 2^23 of what is left in each sample, and the pitch falls by as much.
TEST(Delays, AControlMakesTheTimeGlideAndBendsThePitch) {
  MfxRig rig(EMEFX_TYPE_TMDLY, {{EMEFX_TMDLY_DLY_SYNC, 0},
                                {EMEFX_TMDLY_DLY_MSEC, 100},
                                {EMEFX_TMDLY_ACCEL, 9},
                                {EMEFX_TMDLY_FBK, kNoFeedback},
                                {EMEFX_TMDLY_BAL, kEffectOnly}});
  rig.Assign(0, 1);
  const Signal tone = Sine(kEngineRate / 32, 0.25, 9600 / kEngineRate);
  // Fills the line before the glide starts. The run is 9600 samples long, more than the 8820 that
  // the tap reaches back at the end of its glide, so the tap always finds tone.
  rig.Run(tone);
  rig.Control(0, 1260);  // 100 ms more.
  // Taken at the middle of the second run, after 4800 samples, as the pitch changes all the time.
  // About 3862 of the 4410 samples are left there, the tap moves by 0.107 of a sample in each
  // sample, and the tone sounds at 0.893 of its pitch.
  const double remaining = 4410 * std::exp(-4800 * 232 / 0x1p23);
  EXPECT_NEAR(StrongestFrequency(rig.Run(tone).left) / (kEngineRate / 32), 1 - remaining * 232 / 0x1p23, 0.01);
}

// A steady sine follows from its last two samples. A tap that steps breaks that, and is heard as a tick.
TEST(Delays, AGlideComesToRest) {
  struct Case {
    int type, sync, time, acceleration;
  };
  constexpr double kHertz = 4410;
  for (const auto& [type, sync, time, acceleration] :
       {Case{EMEFX_TYPE_SFDLY, EMEFX_SFDLY_DLY_SYNC, EMEFX_SFDLY_DLY_MSEC, EMEFX_SFDLY_ACCEL},
        {EMEFX_TYPE_STTMDLY, EMEFX_STTMDLY_DLY_SYNC, EMEFX_STTMDLY_DLY_MSEC, EMEFX_STTMDLY_ACCEL},
        {EMEFX_TYPE_TMDLY, EMEFX_TMDLY_DLY_SYNC, EMEFX_TMDLY_DLY_MSEC, EMEFX_TMDLY_ACCEL}}) {
    MfxRig rig(type, {{sync, 0}, {time, 20}, {acceleration, 15}});
    // The rig was built at 20 ms, so this change makes the time glide. Measuring begins after 2 s,
    // when it should be at rest.
    rig.Set(time, 10);
    const StereoSignal out = rig.Run(Sine(kHertz, 0.1, 4));
    const double factor = 2 * std::cos(2 * std::numbers::pi * kHertz / kEngineRate);
    for (Samples y : {Between(out.left, 2, 4), Between(out.right, 2, 4)}) {
      double tick = 0;
      // For a sine of any level and phase, y[i] - factor * y[i - 1] + y[i - 2] is 0, so the sum of
      // a dry and a delayed tone passes too. At a tenth of the sample rate the factor is about
      // 1.618.
      for (size_t i = 2; i < y.size(); ++i) tick = std::max(tick, std::abs(y[i] - factor * y[i - 1] + y[i - 2]));
      EXPECT_LT(tick, 1e-6) << type;
    }
  }
}

}  // namespace
}  // namespace qvl::test
