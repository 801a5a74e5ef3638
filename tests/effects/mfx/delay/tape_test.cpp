/*
 * Tests the tape echo through a rig that is stripped down until the first onset in its response is
 * the delay of the chosen head. The tests then bring back one property at a time: speed, wow rate,
 * saturation, wavering and feedback. Settings last between calls on the same rig, so the order of
 * the steps within a test matters.
 */
#include "effects/mfx/echoes.h"

namespace qvl::test {
namespace {

// The echoes alone, on the left, from a steady and clean tape.
class TapeRig : public MfxRig {
 public:
  TapeRig(int heads, int speed)
      : MfxRig(EMEFX_TYPE_VQ514, {{EMEFX_VQ514_MODE, heads},
                                  {EMEFX_VQ514_RP_RATE, speed},
                                  {EMEFX_VQ514_INTENS, 0},
                                  {EMEFX_VQ514_PAN_S, 0},
                                  {EMEFX_VQ514_PAN_M, 0},
                                  {EMEFX_VQ514_PAN_L, 0},
                                  {EMEFX_VQ514_DIST, 0},
                                  {EMEFX_VQ514_WF_DEPTH, 0},
                                  {EMEFX_VQ514_ECHO_LEV, 127},
                                  {EMEFX_VQ514_DIRECT_LEV, 0}}) {}
};

TEST(TapeEcho, EachHeadLiesAtItsDistanceForTheSpeed) {
  struct Case {
    int head, speed, samples;
  };
  for (const auto& [head, speed, samples] :
       {Case{0, 127, 2716}, {1, 127, 5432}, {2, 127, 7946}, {0, 0, 6501}, {1, 0, 13024}, {2, 0, 19362}}) {
    TapeRig rig(head, speed);
    EXPECT_NEAR(Onset(Response(rig, 0.5).left), samples, 1) << head << " " << speed;
  }
}

// The rig fails the test if the control waits for the DSP.
TEST(TapeEcho, AControlChangesTheSpeedGraduallyAndWithoutWaiting) {
  TapeRig rig(0, 127);
  rig.Assign(0, 1);
  rig.Control(0, -32767);
  rig.Run(Silence(0.8));  // With the settling and the echo's own time, one time constant.
  // The delay starts at 2716 samples and heads for 6501, its length at speed 0, which is 3785
  // more. One time constant covers 63 % of that, so about 2716 + 2393 = 5109 samples are due.
  EXPECT_NEAR(Onset(Response(rig, 0.5).left), 2716 + 3785 * (1 - std::exp(-1.0)), 60);
}

TEST(TapeEcho, TheWowRateRunsOnAcrossItsShifts) {
  constexpr int kWowRate = 218;
  TapeRig rig(0, 127);
  // The pairs straddle each change of shift. Rate 78 still fits a 16-bit word, but 79 needs 32868,
  // which is above 32767, so it is held as 16434 and doubled.
  for (const auto& [rate, word] : {std::pair{0, 1217},
                                   {78, 31526},
                                   {79, 2 * 16434},
                                   {95, 2 * 32036},
                                   {96, 4 * 16701},
                                   {112, 4 * 32556},
                                   {113, 16 * 8486},
                                   {127, 16 * 15217}}) {
    rig.Set(EMEFX_VQ514_WF_RATE, rate);
    EXPECT_NEAR(32767 * rig.coef(kWowRate), word, 1e-6) << rate;
  }
}

TEST(TapeEcho, TheTapeSaturatesWaversAndHoldsARunawayInBounds) {
  TapeRig rig(0, 127);
  const Signal tone = Sine(1000, 0.2, 2);
  const auto play = [&](const Settings& settings, double hertz) {
    rig.Set(settings);
    return AmplitudeAt(Between(rig.Run(tone).left, 1, 2), hertz);
  };
  const double steady = play({}, 1000);
  EXPECT_NEAR(steady, 0.2, 0.01);
  EXPECT_LT(play({}, 3000), 1e-4);
  EXPECT_GT(play({{EMEFX_VQ514_DIST, 5}}, 3000), 0.005);
  // Distortion has to be put back to 0 here, or the setting of the check before would last.
  EXPECT_LT(play({{EMEFX_VQ514_DIST, 0}, {EMEFX_VQ514_WF_RATE, 90}, {EMEFX_VQ514_WF_DEPTH, 127}}, 1000), steady / 2);

  rig.Set({{EMEFX_VQ514_MODE, 6}, {EMEFX_VQ514_INTENS, 127}});
  // The bound comes to about 0.45, with the wavering of the last check still on.
  EXPECT_LE(Peak(rig.Run(Noise(1, 3)).left), 3 * 0.602 * 0.25 + 0.001);
}

}  // namespace
}  // namespace qvl::test
