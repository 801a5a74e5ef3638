/*
 * Measures the drives, the amplifier and speaker simulations and the combinations with a delay
 * from the outside, by comparing what goes in with what comes out. Distortion gives the share of
 * harmonics, while GainAt with a very small level gives the tone without much clipping. One test
 * reaches past the rig to the DSP slot itself. Where a rig serves several checks its settings add
 * up, so their order counts.
 */
#include <gtest/gtest.h>

#include "effects/dsp/program_slot.h"
#include "effects/mfx/program_ids.h"
#include "effects/rig.h"

namespace qvl::test {
namespace {

// The harmonics of a 200 Hz sine, from the second to the tenth, against the fundamental.
double Distortion(MfxRig& rig, double level) {
  // The first 0.2 s are left out as settling time. The rest holds 40 whole periods of 200 Hz, and
  // a whole number for each harmonic too. Harmonics of 0.03 and 0.04 beside a fundamental of 0.5
  // give 0.05 / 0.5 = 0.1.
  const Signal out = rig.Run(Sine(200, level, 0.4)).left;
  double power = 0;
  for (int harmonic = 2; harmonic <= 10; ++harmonic)
    power += std::pow(AmplitudeAt(Between(out, 0.2, 0.4), 200 * harmonic), 2);
  return std::sqrt(power) / AmplitudeAt(Between(out, 0.2, 0.4), 200);
}

TEST(Drives, AreCleanWhenLowAndHoldTheirLevelWhenHigh) {
  struct Case {
    int type, drive, pan;
  };
  for (const auto& [type, drive, pan] :
       {Case{EMEFX_TYPE_OD, EMEFX_OD_DRV, EMEFX_OD_PAN}, Case{EMEFX_TYPE_DST, EMEFX_DST_DRV, EMEFX_DST_PAN},
        Case{EMEFX_TYPE_GLOD, EMEFX_GLOD_DRV, EMEFX_GLOD_PAN}, Case{EMEFX_TYPE_GLDST, EMEFX_GLDST_DRV, EMEFX_GLDST_PAN},
        Case{EMEFX_TYPE_GAMPSIM, EMEFX_GAMPSIM_AMP_VOLUME, EMEFX_GAMPSIM_PAN}}) {
    MfxRig rig(type, {{drive, 4}});
    EXPECT_LT(Distortion(rig, 0.0002), 0.001) << type;
    rig.Set(drive, 127);
    EXPECT_GT(Distortion(rig, 0.02), 0.1) << type;
    // Doubling the input costs 6 dB of gain just when the output stays where it was, so this shows
    // that the level is held.
    EXPECT_NEAR(rig.GainAt(200, 0.02) - rig.GainAt(200, 0.04), 6, 0.5) << type;

    rig.Set(pan, 127);
    rig.Settle();
    // The tone enters on the left alone and must still come out on the right.
    const StereoSignal out = rig.Run(Sine(200, 0.02, 0.1), Silence(0.1));
    EXPECT_LT(Peak(out.left), 0.001 * Peak(out.right)) << type;
  }
}

TEST(Drives, TheCabinetRollsOffTheHighsAndTheToneControlRaisesThem) {
  struct Case {
    int type, tone, cabinetSwitch;
  };
  for (const auto& [type, tone, cabinetSwitch] : {Case{EMEFX_TYPE_GLOD, EMEFX_GLOD_TONE, EMEFX_GLOD_AMP_SW},
                                                  Case{EMEFX_TYPE_GLDST, EMEFX_GLDST_TONE, EMEFX_GLDST_AMP_SW}}) {
    MfxRig rig(type, {{tone, 0}});
    const auto tilt = [&] { return rig.GainAt(12000, 1e-6) - rig.GainAt(300, 1e-6); };
    const double dark = tilt();
    rig.Set(tone, 127);
    const double bright = tilt();
    rig.Set(cabinetSwitch, 0);
    EXPECT_GT(bright, dark + 3) << type;
    // The tone control is still at 127, so the step from bright to this tilt is the cabinet's
    // alone.
    EXPECT_GT(tilt(), bright + 12) << type;
  }
}

// The tallest stack is heard a second time 47 samples later, at 0.71 of its level, which makes a comb.
TEST(Speaker, IsBandLimitedAndTheTallStackHasAReflection) {
  MfxRig rig(EMEFX_TYPE_SPSIM, {{EMEFX_SPSIM_MIC_SETTING, 0}});
  for (int speaker = 0; speaker < 16; ++speaker) {
    rig.Set(EMEFX_SPSIM_SP_TYPE, speaker);
    const double middle = rig.GainAt(1900);
    EXPECT_NEAR(middle, 0, 10) << speaker;
    EXPECT_LT(rig.GainAt(15), middle - 12) << speaker;
    EXPECT_LT(rig.GainAt(14000), middle - 18) << speaker;
  }
  // The loop leaves the last speaker, 15, selected. Two whole cycles in 47 samples make the
  // reflection add, to 1.713, and one and a half make it subtract, to 0.287. The ratio is about
  // 15.5 dB.
  EXPECT_NEAR(rig.GainAt(2 * kEngineRate / 47) - rig.GainAt(1.5 * kEngineRate / 47), Decibels(1.713 / 0.287), 1.5);
  const StereoSignal out = rig.Run(Noise(0.02, 0.1));
  EXPECT_LT(MaxDifference(out.left, out.right), 1e-7);
}

// While a model change keeps the slot muted, the words that the type has not yet written hold the program's own
// values, so the amplifier sounds on them and what it carries on from that time is its own.
TEST(Amplifier, AFreshProgramSoundsOnItsOwnWords) {
  MfxRig rig(EMEFX_TYPE_GAMPSIM);
  fx::ProgramSlot& slot = rig.rack().dsp().slot(fx::EffectUnit::kMfx0);
  // Selecting the program on the slot itself goes round the effect type, so the words keep the
  // program's own values, apart from the three set next.
  slot.SelectProgram(static_cast<int>(fx::MfxProgramId::kGampsim));
  for (int coef : {161, 317, 370}) slot.SetCoef(coef, 16384);  // Fade in; the amplifier alone, as it leaves it.
  const Signal out = rig.Run(Sine(500, 0.1, 0.3)).left;
  EXPECT_GT(AmplitudeAt(Between(out, 0.1, 0.3), 500), 0.005);  // With its words at 0 it was silent.
}

TEST(Amplifier, EveryPairOfAmplifierAndSpeakerSoundsAndDecays) {
  MfxRig rig(EMEFX_TYPE_GAMPSIM,
             {{EMEFX_GAMPSIM_AMP_VOLUME, 127}, {EMEFX_GAMPSIM_AMP_GAIN, 2}, {EMEFX_GAMPSIM_AMP_PRESENCE, 127}});
  for (int model = 0; model < 14; ++model) {
    for (int speaker = 0; speaker < 16; ++speaker) {
      rig.Set({{EMEFX_GAMPSIM_AMP_TYPE, model}, {EMEFX_GAMPSIM_SP_TYPE, speaker}});
      // One rig runs through all 224 pairs without a restart, and 15 dB either way allows an RMS
      // from about 0.0018 to 0.056.
      EXPECT_NEAR(Decibels(Rms(rig.Run(Sine(220, 0.02, 0.1)).left) / 0.01), 0, 15) << model << " " << speaker;
      const Signal tail = rig.Run(Silence(0.5)).left;
      EXPECT_LT(Peak(Between(tail, 0.4, 0.5)), 1e-6) << model << " " << speaker;
    }
  }
}

TEST(Amplifier, TheModelsAreDistinctAndRunFromCleanToHeavy) {
  std::vector<Signal> sounds;
  for (int model = 0; model < 14; ++model) {
    MfxRig rig(EMEFX_TYPE_GAMPSIM, {{EMEFX_GAMPSIM_AMP_TYPE, model}});
    const Signal sound = rig.Run(Noise(0.02, 0.2)).left;
    // Each model is held against all the earlier ones, 91 pairs in the end.
    for (const Signal& other : sounds) EXPECT_GT(MaxDifference(sound, other), 0.2 * Peak(sound)) << model;
    sounds.push_back(sound);
    if (model < 3) {
      EXPECT_LT(Distortion(rig, 0.003), 0.01) << model;
    } else if (model > 11) {
      EXPECT_GT(Distortion(rig, 0.003), 0.1) << model;
    }
  }
}

TEST(Amplifier, EachToneControlRaisesItsRangeInEveryModel) {
  for (int model = 0; model < 14; ++model) {
    for (const auto& [param, hertz] :
         {std::pair{EMEFX_GAMPSIM_AMP_BASS, 60}, {EMEFX_GAMPSIM_AMP_MIDDLE, 500}, {EMEFX_GAMPSIM_AMP_TREBLE, 5000}}) {
      MfxRig rig(EMEFX_TYPE_GAMPSIM, {{EMEFX_GAMPSIM_AMP_TYPE, model}, {param, 0}});
      const double low = rig.GainAt(hertz, 1e-5);
      rig.Set(param, 127);
      EXPECT_GT(rig.GainAt(hertz, 1e-5), low + 3) << model << " " << hertz;
    }
  }
}

TEST(Combinations, TheDelayEchoesTheFirstStageOnTime) {
  for (const auto& [type, sync] : {std::pair{EMEFX_TYPE_ODSDLY, EMEFX_ODSDLY_DLY_SYNC},
                                   {EMEFX_TYPE_DSTSDLY, EMEFX_DSTSDLY_DLY_SYNC},
                                   {EMEFX_TYPE_EHSDLY, EMEFX_EHSDLY_DLY_SYNC}}) {
    // The ids are found by their offsets: in all three types the time has to stay one place after
    // the sync switch and the balance five, or other parameters would be set.
    const int time = sync + 1, balance = sync + 5;
    MfxRig rig(type, {{sync, 0}, {time, 100}, {balance, 100}});
    rig.Settle();
    EXPECT_EQ(Onset(rig.Run(Impulse(0.1, 0.2)).right, 1e-6), 4409) << type;  // As early as the mono delay.
  }
}

}  // namespace
}  // namespace qvl::test
