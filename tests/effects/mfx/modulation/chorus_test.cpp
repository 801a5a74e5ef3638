/*
 * Measures the delays, gains and routing of the chorus and flanger types from what comes out of a
 * rig. Moving delays are read from a pulse train: RunPulses plays it, Delays finds how late each
 * pulse leaves, and ExpectSweep compares that with a triangle or its square. The other tests
 * mostly set the depth to 0, which holds the taps still, and compare a single response with a list
 * of echoes as sample positions and gains. The tremolo is read from a constant input instead, and
 * the spatial network from chosen samples of each ear.
 */
#include <algorithm>

#include "effects/mfx/echoes.h"

namespace qvl::test {
namespace {

constexpr int kOneHertz = 20;
constexpr int kTenMs = 60;  // A pre-delay.
// The same 10 ms in samples, at 44100 a second.
constexpr int kPreDelay = 441;
constexpr double kFullSwing = 547;  // In samples, at depth 127.
// Must stay longer than the longest delay, 441 + 547 = 988 samples, or a copy would land in the
// next pulse's window and be counted there.
constexpr int kPulsePeriod = 1225;  // 36 a second.

// How late each pulse of a train comes out.
std::vector<int> Delays(const Signal& out) {
  std::vector<int> delays;
  for (auto start = out.begin(); out.end() - start >= kPulsePeriod; start += kPulsePeriod) {
    // The search is for the highest signed value, so it finds only copies that come out upright. A
    // remainder shorter than a whole period is left out.
    delays.push_back(static_cast<int>(std::max_element(start, start + kPulsePeriod) - start));
  }
  return delays;
}

StereoSignal RunPulses(MfxRig& rig, double seconds) {
  Signal pulses = Silence(seconds);
  for (size_t i = 0; i < pulses.size(); i += kPulsePeriod) pulses[i] = 0.25;
  return rig.Run(pulses);
}

// A delay of the pre-delay plus `swing` times the triangle raised to `power`: 1 keeps straight
// lines, 2 bends them into a parabola that lingers at the short end.
struct Sweep {
  double swing;
  int power;          // Of the triangle.
  double rightShift;  // In cycles.
};

// The rate is one hertz.
void ExpectSweep(int type, const Settings& settings, Sweep sweep) {
  SCOPED_TRACE(type);
  MfxRig rig(type, settings);
  const StereoSignal out = RunPulses(rig, 1.2);
  for (const auto& [channel, shift] : {std::pair{&out.left, 0.0}, {&out.right, sweep.rightShift}}) {
    const std::vector<int> delays = Delays(*channel);
    for (size_t i = 1; i < delays.size(); ++i) {
      // The delay is the one in force when the pulse leaves, not when it enters. Pulse 18 enters
      // at 0.5 s and, with a full straight swing, leaves about 964 samples later, at 0.522 s. The
      // triangle there is 0.956, and 441 + 547 * 0.956 gives the same 964.
      const double cycles = static_cast<double>(i * kPulsePeriod + delays[i]) / kEngineRate + shift;
      // Zero at whole cycles and 1 halfway between them, so a right shift of 0.5 turns the sweep
      // upside down.
      const double triangle = 2 * std::abs(cycles - std::round(cycles));
      ASSERT_NEAR(delays[i], kPreDelay + sweep.swing * std::pow(triangle, sweep.power), 1.5) << i << " " << shift;
    }
  }
}

TEST(ChorusTypes, ChorusesSweepInTrianglesAndFlangersInParabolas) {
  ExpectSweep(EMEFX_TYPE_STCHO,
              {{EMEFX_STCHO_FILT, 0},
               {EMEFX_STCHO_DLY, kTenMs},
               {EMEFX_STCHO_RATE_HZ, kOneHertz},
               {EMEFX_STCHO_DEPTH, 127},
               {EMEFX_STCHO_BAL, kEffectOnly}},
              {kFullSwing, 1, 0.5});
  // The phase setting moves the right channel by 45 * 352 / 65536, about 0.24 of a cycle.
  ExpectSweep(EMEFX_TYPE_STFLG,
              {{EMEFX_STFLG_FILT, 0},
               {EMEFX_STFLG_DLY, kTenMs},
               {EMEFX_STFLG_RATE_SYNC, 0},
               {EMEFX_STFLG_RATE_HZ, kOneHertz},
               {EMEFX_STFLG_DEPTH, 127},
               {EMEFX_STFLG_PHS, 45},
               {EMEFX_STFLG_FBK, kNoFeedback},
               {EMEFX_STFLG_BAL, kEffectOnly}},
              {kFullSwing, 2, 45 * 352 / 65536.0});
  ExpectSweep(EMEFX_TYPE_XFCHO,
              {{EMEFX_XFCHO_DLY, kTenMs},
               {EMEFX_XFCHO_RATE_HZ, kOneHertz},
               {EMEFX_XFCHO_DEPTH, 127},
               {EMEFX_XFCHO_BAL, kEffectOnly}},
              {kFullSwing / 4, 1, 0.5});
  // The delay section is balanced out, which leaves the chorus alone to be measured. The next case
  // silences its chorus in the same way to reach the flanger.
  ExpectSweep(EMEFX_TYPE_CHOSDLY,
              {{EMEFX_CHOSDLY_CHO_DLY, kTenMs},
               {EMEFX_CHOSDLY_CHO_RATE_SYNC, 0},
               {EMEFX_CHOSDLY_CHO_RATE_HZ, kOneHertz},
               {EMEFX_CHOSDLY_CHO_DEPTH, 127},
               {EMEFX_CHOSDLY_CHO_BAL, kEffectOnly},
               {EMEFX_CHOSDLY_DLY_BAL, 0},
               {EMEFX_CHOSDLY_LEVEL, 127}},
              {kFullSwing, 1, 0.5});
  ExpectSweep(EMEFX_TYPE_CHOSFLG,
              {{EMEFX_CHOSFLG_CHO_BAL, 0},
               {EMEFX_CHOSFLG_FLG_DLY, kTenMs},
               {EMEFX_CHOSFLG_FLG_RATE_SYNC, 0},
               {EMEFX_CHOSFLG_FLG_RATE_HZ, kOneHertz},
               {EMEFX_CHOSFLG_FLG_DEPTH, 127},
               {EMEFX_CHOSFLG_FLG_FBK, kNoFeedback},
               {EMEFX_CHOSFLG_FLG_BAL, kEffectOnly},
               {EMEFX_CHOSFLG_LEVEL, 127}},
              {kFullSwing, 2, 0});
}

// Steps come four times in a cycle, so the triangle is held at 0, 0.5, 1 and 0.5. A synced step takes two notes.
TEST(ChorusTypes, StepFlangerHoldsItsSweep) {
  constexpr int kSixteenthNote = 6;
  for (int synced : {0, 1}) {
    MfxRig rig(EMEFX_TYPE_STEPFLG, {{EMEFX_STEPFLG_FILT, 0},
                                    {EMEFX_STEPFLG_DLY, kTenMs},
                                    {EMEFX_STEPFLG_RATE_SYNC, 0},
                                    {EMEFX_STEPFLG_RATE_HZ, kOneHertz},
                                    {EMEFX_STEPFLG_DEPTH, 127},
                                    {EMEFX_STEPFLG_FBK, kNoFeedback},
                                    {EMEFX_STEPFLG_S_RATE_SYNC, synced},
                                    {EMEFX_STEPFLG_S_RATE_HZ, 4 * kOneHertz},
                                    {EMEFX_STEPFLG_S_RATE_NOTE, kSixteenthNote},
                                    {EMEFX_STEPFLG_BAL, kEffectOnly}});
    const std::vector<int> delays = Delays(RunPulses(rig, 1).left);
    const double held[] = {0, 0.5, 1, 0.5};
    constexpr double kRoundingGain = 232.0 / 233;
    for (int step = 0; step < 4; ++step) {
      // The gain applies before squaring: a held 0.5 becomes 0.248 and adds about 136 samples, a
      // held 1 adds about 542.
      const double sweep = std::pow(kRoundingGain * held[step], 2);
      // With 36 pulses a second and four steps, nine pulses fall in each step. The third and the
      // eighth keep clear of its edges, where the delay jumps.
      for (int pulse : {2, 7}) EXPECT_NEAR(delays[9 * step + pulse], kPreDelay + kFullSwing * sweep, 2) << step;
    }
  }
}

TEST(ChorusTypes, FlangerFeedsEachChannelBackIntoItself) {
  MfxRig rig(EMEFX_TYPE_STFLG,
             {{EMEFX_STFLG_FILT, 0}, {EMEFX_STFLG_DLY, kTenMs}, {EMEFX_STFLG_DEPTH, 0}, {EMEFX_STFLG_FBK, 24}});
  const StereoSignal out = Response(rig, 0.035, 1, 0);
  // Each trip round the loop takes 442 samples, one more than the delay, and multiplies by -0.5.
  // The next echo would come at 1767, after the 1543 samples of the response.
  ExpectEchoes(out.left, {{0, 1}, {441, 1}, {883, -0.5}, {1325, 0.25}});
  ExpectEchoes(out.right, {});
}

TEST(ChorusTypes, CrossChorusSendsAFifthAcrossInverted) {
  MfxRig rig(EMEFX_TYPE_XFCHO, {{EMEFX_XFCHO_DLY, kTenMs}, {EMEFX_XFCHO_DEPTH, 0}});
  const StereoSignal out = Response(rig, 0.05, 0, 1);
  // Only the right channel is fed, so what appears on the left has crossed over.
  ExpectEchoes(out.left, {{441, -0.2}});
  ExpectEchoes(out.right, {{0, 1}, {441, 1}});
}

TEST(ChorusTypes, BandsHaveTheirOwnDelaysAndAddUpAgain) {
  MfxRig rig(EMEFX_TYPE_BANDCHO, {{EMEFX_BANDCHO_SPLT, 7},
                                  {EMEFX_BANDCHO_LO_DLY, 100},
                                  {EMEFX_BANDCHO_LO_DEPTH, 0},
                                  {EMEFX_BANDCHO_HI_DLY, kTenMs},
                                  {EMEFX_BANDCHO_HI_DEPTH, 0},
                                  {EMEFX_BANDCHO_BAL, kEffectOnly}});
  const Signal out = Response(rig, 0.1).right;
  EXPECT_GT(Centroid(Between(out, 0, 0.04)), 4 * Centroid(Between(out, 0.04, 0.1)));
  EXPECT_EQ(Onset(out), 441);
  EXPECT_EQ(Onset(Between(out, 0.04, 0.1), 0.01), 441);  // At 50 ms.

  rig.Set(EMEFX_BANDCHO_LO_DLY, kTenMs);
  // At equal delays the two bands must add up to a flat response. A phase or gain error at the
  // split would show here as a dip or a bump.
  for (double hertz : {300, 1000, 5000}) EXPECT_NEAR(rig.GainAt(hertz), 0, 0.1);
}

TEST(ChorusTypes, SixVoicesSpreadInTimeAndFromLeftToRight) {
  MfxRig rig(EMEFX_TYPE_HEXCHO, {{EMEFX_HEXCHO_DLY, kTenMs},
                                 {EMEFX_HEXCHO_DEPTH, 0},
                                 {EMEFX_HEXCHO_DLY_DEV, 5},
                                 {EMEFX_HEXCHO_BAL, kEffectOnly}});
  const StereoSignal out = Response(rig, 0.1);
  // Six voices, 441 samples apart. The two gains of a voice add up to 0.5: the first is on the
  // left only, the last on the right only, and the second is split into 0.416 and 0.084.
  ExpectEchoes(out.left, {{443, 0.5}, {884, 0.416}, {1325, 0.333}, {1766, 0.167}, {2207, 0.084}});
  ExpectEchoes(out.right, {{884, 0.084}, {1325, 0.167}, {1766, 0.333}, {2207, 0.416}, {2648, 0.5}});
}

TEST(ChorusTypes, TremoloChorusSwingsItsEffectBetweenTheSides) {
  MfxRig rig(EMEFX_TYPE_TRECHO, {{EMEFX_TRECHO_TRE_RATE_HZ, kOneHertz}, {EMEFX_TRECHO_BAL, kEffectOnly}});
  const StereoSignal out = rig.Run(Constant(0.5, 1));
  // The first copy, and a quarter of that and the input, make 1.5.
  for (double time : {0.125, 0.25, 0.5, 0.875}) {
    // At 0.125 s this is 0.25, which puts 0.1875 on the left and 0.5625 on the right. The sides
    // always share the same total of 0.75, the input of 0.5 times 1.5.
    const double triangle = 1 - std::abs(1 - 2 * time);
    const auto i = static_cast<size_t>(time * kEngineRate);
    EXPECT_NEAR(out.left[i], 0.75 * triangle, 0.003);
    EXPECT_NEAR(out.right[i], 0.75 * (1 - triangle), 0.003);
  }
}

TEST(ChorusTypes, SecondSectionTakesTheFirstOnesMix) {
  MfxRig rig(EMEFX_TYPE_FLGSDLY, {{EMEFX_FLGSDLY_FLG_DLY, kTenMs},
                                  {EMEFX_FLGSDLY_FLG_DEPTH, 0},
                                  {EMEFX_FLGSDLY_FLG_FBK, kNoFeedback},
                                  {EMEFX_FLGSDLY_FLG_BAL, 50},
                                  {EMEFX_FLGSDLY_DLY_SYNC, 0},
                                  {EMEFX_FLGSDLY_DLY_MSEC, 100},
                                  {EMEFX_FLGSDLY_DLY_FBK, 74},
                                  {EMEFX_FLGSDLY_DLY_HF_DAMP, kNoDamping},
                                  {EMEFX_FLGSDLY_DLY_BAL, 50},
                                  {EMEFX_FLGSDLY_LEVEL, 127}});
  // The flanger's mix is a pair 441 samples apart. The delay repeats that whole pair at 4409, and
  // its feedback brings it back 4410 samples later at half the gain. A delay fed with the dry
  // input alone would lack the echoes at 4850 and 9260.
  ExpectEchoes(Response(rig, 0.25).right, {{0, 1}, {441, 1}, {4409, 1}, {4850, 1}, {8819, 0.5}, {9260, 0.5}});
}

// The near ear gets its filter's first terms. The far one hears the crosstalk term after 10 samples, or, with
// headphones, only what goes round the head, after 33.
TEST(SpatialNetwork, ASignalOnTheLeftReachesTheRightEarLater) {
  for (int headphones : {0, 1}) {
    MfxRig chorus(EMEFX_TYPE_THRDCHO, {{EMEFX_THRDCHO_FILT, 0},
                                       {EMEFX_THRDCHO_DLY, kTenMs},
                                       {EMEFX_THRDCHO_DEPTH, 0},
                                       {EMEFX_THRDCHO_OUT, headphones},
                                       {EMEFX_THRDCHO_BAL, kEffectOnly}});
    MfxRig delay(EMEFX_TYPE_THRDDLY, {{EMEFX_THRDDLY_DLY_L_SYNC, 0},
                                      {EMEFX_THRDDLY_DLY_L_MSEC, 10},
                                      {EMEFX_THRDDLY_L_LEVEL, 127},
                                      {EMEFX_THRDDLY_HF_DAMP, kNoDamping},
                                      {EMEFX_THRDDLY_OUT, headphones},
                                      {EMEFX_THRDDLY_BAL, kEffectOnly}});
    // The two programs share the expected ear pattern, but the delay's first sound comes one
    // sample earlier than the chorus's.
    for (const auto& [out, start] : {std::pair{Response(chorus, 0.05, 1, 0), 441}, {Response(delay, 0.05), 440}}) {
      const int far = start + (headphones ? 33 : 10);
      EXPECT_EQ(Onset(out.left), start);
      EXPECT_NEAR(out.left[start], 1.516, 0.01);
      EXPECT_NEAR(out.left[start + 3], 1.516 * -0.445, 0.01);
      EXPECT_NEAR(out.left[start + 7], 1.516 * 0.283, 0.01);
      EXPECT_EQ(Onset(out.right), far);
      // About 0.13 with headphones, and about -0.39 without, where the crosstalk term is inverted.
      EXPECT_NEAR(out.right[far], 1.516 * (headphones ? 0.0859 : -3.6875 * 0.0703), 0.003);
    }
  }
}

}  // namespace
}  // namespace qvl::test
