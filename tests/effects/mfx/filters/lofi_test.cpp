/*
 * Tests the effects that spoil the sound on purpose: coarse sampling, noise, radio, telephone and
 * record player. The noise generators are also run directly, without a rig, to pin down their
 * exact values. Elsewhere the tests turn off every source of noise or wavering but the one they
 * measure, since one effect mixes several, and then look for single frequencies or for the time
 * between clicks.
 */
#include <gtest/gtest.h>

#include "effects/dsp/program_slot.h"
#include "effects/mfx/filters/noise_generators.h"
#include "effects/rig.h"

namespace qvl::test {
namespace {

TEST(Lofi, TheTypeSetsTheSampleRateAndTheWordLength) {
  struct Case {
    int type, coarseness;
    Settings clean;
  };
  for (const auto& [type, coarseness, clean] :
       {Case{EMEFX_TYPE_LFNOIZ,
             EMEFX_LFNOIZ_LOFI_TYPE,
             {{EMEFX_LFNOIZ_FIL_TYPE, 0}, {EMEFX_LFNOIZ_W_P_LEVEL, 0}, {EMEFX_LFNOIZ_DISC_LEVEL, 0}}},
        Case{EMEFX_TYPE_LFCOMP,
             EMEFX_LFCOMP_LOFI_TYPE,
             {{EMEFX_LFCOMP_POST_FILT, 0}, {EMEFX_LFCOMP_PRE_FILT, 0}, {EMEFX_LFCOMP_LEVEL, 127}}},
        Case{EMEFX_TYPE_RADIO, EMEFX_RADIO_LOFI_TYPE, {{EMEFX_RADIO_FIL_TYPE, 0}, {EMEFX_RADIO_R_DETUNE, 0}}}}) {
    MfxRig rig(type, clean);
    // Settings 0, 1 and 2 hold a sample for 2, 3 and 4 samples. That mirrors the tone about the
    // lower rate, so with a hold of 4 an image has to appear at a quarter of the engine rate less
    // 1000 Hz.
    for (int hold : {2, 3, 4}) {
      rig.Set(coarseness, hold - 2);
      const StereoSignal out = rig.Run(Sine(1000, 0.05, 0.3));
      EXPECT_NEAR(AmplitudeAt(Between(out.left, 0.1, 0.3), 1000), 0.05, 0.002) << type;
      EXPECT_GT(AmplitudeAt(Between(out.left, 0.1, 0.3), kEngineRate / hold - 1000), 2e-4) << type << " " << hold;
      EXPECT_LT(MaxDifference(out.left, out.right), 1e-7) << type;
    }
    // The shortest word has steps of 1/64 of 0.078, and a sine of less than half a step is lost.
    rig.Set(coarseness, 3);
    EXPECT_NEAR(rig.GainAt(1000, 0.0005), 0, 1.5) << type;
    // Half a step is 0.078 / 128 = 0.0006, just above the sine's 0.0005, so all of it rounds away.
    // Setting 3 has to keep the same sine.
    rig.Set(coarseness, 6);
    EXPECT_LT(rig.GainAt(1000, 0.0005), -60) << type;
  }
}

TEST(LofiCompressor, LevelsItsInputAndDelaysItByAMillisecond) {
  MfxRig rig(EMEFX_TYPE_LFCOMP, {{EMEFX_LFCOMP_PRE_FILT, 1}, {EMEFX_LFCOMP_LOFI_TYPE, 0}});
  rig.Run(Silence(2));
  EXPECT_NEAR(Onset(rig.Run(Constant(0.01, 0.1)).right, 1e-5), 45, 1);
  // The input rises by 20 dB between the two levels, so a gain that falls by more than 16 dB lets
  // less than 4 dB of the rise through.
  EXPECT_GT(rig.GainAt(1000, 0.005) - rig.GainAt(1000, 0.05), 16);
}

TEST(LofiNoise, WhiteNoiseStartsWithItsKnownValues) {
  // The values are exact binary fractions, such as 0.3125 = 10 / 32, so they can be compared for
  // equality.
  fx::filters::WhiteNoise noise;
  for (double value : {0.03125, 0.3125, -0.7578125, 0.1015625, 0.412109375, -0.44140625})
    EXPECT_EQ(noise.Next(), value);
}

// The radio's static negates its second word with an overflow of its own, so a full-scale word comes back with the
// other sign; the record player's hiss adds the negation into the sum, and the word stays.
TEST(CoupledNoise, AFullScaleSecondWordFlipsOnlyWhereItsNegationOverflows) {
  fx::DspMemory memory;
  const fx::TrqDspSim dsp{{memory, fx::BlockOf(fx::EffectUnit::kMfx0)}};
  for (const auto& [wraps, next] : {std::pair{true, -1.0}, {false, 1.0}}) {
    fx::filters::CoupledNoise noise(dsp, {0, 0, 1, wraps});
    // The first step ends alike in both cases, with the second word at full scale, and only the
    // next step tells them apart.
    EXPECT_EQ(noise.Next(1), 1);  // The first word overflows to -1, and the second from -1 to 1.
    EXPECT_EQ(noise.Next(0), next) << wraps;
  }
}

// The seconds between the first two clicks.
double ClickPeriod(const Signal& out) {
  const double threshold = Peak(Between(out, 0.1, 5)) / 3;
  const double first = 0.1 + Onset(Between(out, 0.1, 5), threshold) / kEngineRate;
  // The search starts 0.1 s after the first click so as not to find the same click again, and that
  // 0.1 s is added back. With clicks at 0.4 and 1.7 s it starts at 0.5, finds 1.2 and returns 1.3.
  // The signal needs two clicks, more than 0.1 s apart, within 5 s.
  return 0.1 + Onset(Between(out, first + 0.1, 5), threshold) / kEngineRate;
}

TEST(LofiNoise, HumsAtTheMainsAndClicksOnceATurn) {
  MfxRig rig(EMEFX_TYPE_LFNOIZ,
             {{EMEFX_LFNOIZ_W_P_LEVEL, 0}, {EMEFX_LFNOIZ_DISC_LEVEL, 127}, {EMEFX_LFNOIZ_DISC_TYPE, 1}});
  EXPECT_NEAR(ClickPeriod(rig.Run(Silence(5)).left), 60.0 / 45, 0.01);
  rig.Set({{EMEFX_LFNOIZ_DISC_LEVEL, 0}, {EMEFX_LFNOIZ_HUM_LEVEL, 127}, {EMEFX_LFNOIZ_HUM_TYPE, 1}});
  EXPECT_NEAR(AmplitudeAt(rig.Run(Silence(1)).right, 60), 0.0625 / 12.8 * 0.637, 0.0001);
}

TEST(Radio, DetuningRingModulatesTheStationWithTwoWhistles) {
  MfxRig rig(
      EMEFX_TYPE_RADIO,
      {{EMEFX_RADIO_LOFI_TYPE, 0}, {EMEFX_RADIO_FIL_TYPE, 0}, {EMEFX_RADIO_R_DETUNE, 64}, {EMEFX_RADIO_R_NZ_LEV, 0}});
  const Signal out = rig.Run(Sine(300, 0.04, 0.3)).left;
  // Half the station is left, less 12 % for the offset of the falling whistle.
  EXPECT_NEAR(AmplitudeAt(Between(out, 0.1, 0.3), 300), 0.0176, 0.0005);
  // The product of two tones holds their sum and their difference. The sums are checked, at 1298.6
  // and 5799.8 Hz.
  for (double whistle : {998.6, 5499.8})
    EXPECT_NEAR(AmplitudeAt(Between(out, 0.1, 0.3), whistle + 300), 0.003, 0.0005) << whistle;
}

TEST(Telephone, PassesOnlyItsBand) {
  MfxRig rig(EMEFX_TYPE_TELFIL, {{EMEFX_TELFIL_QUALITY, 15}});
  EXPECT_NEAR(rig.GainAt(1200), 1.5, 1.5);
  EXPECT_NEAR(rig.GainAt(78), -48, 2);  // Two octaves below the lower edge.
  EXPECT_LT(rig.GainAt(12000), -20);
  // The lowest quality narrows the band from above, so that even 3000 Hz is shut out.
  rig.Set(EMEFX_TELFIL_QUALITY, 0);
  EXPECT_LT(rig.GainAt(3000), -36);
}

TEST(RecordPlayer, ScratchesComeOnceATurn) {
  MfxRig rig(EMEFX_TYPE_PHONO,
             {{EMEFX_PHONO_DUST, 0}, {EMEFX_PHONO_HISS, 0}, {EMEFX_PHONO_TOTAL_WF, 0}, {EMEFX_PHONO_DISC, 2}});
  // A turn at 78 a minute takes 0.77 s.
  EXPECT_NEAR(ClickPeriod(rig.Run(Silence(5)).left), 60.0 / 78, 0.01);
}

TEST(RecordPlayer, WearAddsEvenHarmonicsAndFlutterBendsThePitch) {
  MfxRig rig(EMEFX_TYPE_PHONO, {{EMEFX_PHONO_DIST, 0},
                                {EMEFX_PHONO_RANGE, 127},
                                {EMEFX_PHONO_TOTAL_NS, 0},
                                {EMEFX_PHONO_WOW, 0},
                                {EMEFX_PHONO_RANDOM, 0},
                                {EMEFX_PHONO_FLT, 0},
                                {EMEFX_PHONO_TOTAL_WF, 127}});
  // The window of one second holds whole periods of both 500 and 510 Hz, which keeps a sideband 10
  // Hz away apart from the tone.
  const auto share = [&](double hertz) {
    const Signal out = rig.Run(Sine(500, 0.05, 1.2)).right;
    return AmplitudeAt(Between(out, 0.2, 1.2), hertz) / 0.05;
  };
  EXPECT_NEAR(share(500), 1, 0.02);
  EXPECT_LT(share(1000) + share(510), 0.001);
  rig.Set(EMEFX_PHONO_DIST, 127);
  EXPECT_GT(share(1000), 0.1);
  // The wear goes back to 0 so that flutter acts alone. The total was at 127 all along, but had
  // nothing to scale while wow, random and flutter were 0.
  rig.Set({{EMEFX_PHONO_DIST, 0}, {EMEFX_PHONO_FLT, 127}});
  EXPECT_GT(share(510), 0.3);
}

}  // namespace
}  // namespace qvl::test
