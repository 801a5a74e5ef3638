// The chorus, the reverb and the multi-effects, chosen by the host's chunks and heard at the library's outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <random>
#include <string_view>

#include "effects/mfx/mfx_prm.h"
#include "host/plugin_instance.h"
#include "plugin/chunks.h"
#include "support/measure.h"
#include "support/paths.h"
#include "tables/automation_table.h"
#include "tables/effect_param_numbers.h"
#include "tables/effect_types.h"
#include "tables/param_numbers.h"
#include "tables/param_table.h"

namespace qvl::test {
namespace {

using host::Audio;

// A parameter of the patch, of its first tone or of an effect type, in value units.
struct Setting {
  int param, value;
};

// The engine renders in blocks of 32 samples and ticks its voices every 441. A render of whole cycles of both keeps
// every note in the same place in each, so that the same settings give the same samples.
constexpr int64_t kCycle = 32 * 441;

constexpr int kSawWave = 1, kSineWave = 4;

// A patch of default values: one plain sawtooth tone, without effects.
class Effects : public testing::Test {
 protected:
  Effects() { Restart(); }

  // Starts again from a new instance.
  void Restart() {
    instance_.emplace(library_);
    std::vector<int32_t> numbers;
    for (const int index : indexes_) {
      const int param = AutomationParameterTable[index].number;
      Append(numbers, index,
             SoundParamTable.IsTyped(param) ? SoundParamTable.GetTypedParamDefault(param)
                                            : SoundParamTable.GetParamDefault(param));
    }
    Append(numbers, Index(EMPX_TMT1_SW), 1);
    instance_->SetChunk(MakeChunk(numbers));
  }

  // Returns once an effect that had to be rebuilt is open again, with what played meanwhile.
  Audio Set(const std::vector<Setting>& settings) {
    std::vector<int32_t> numbers;
    for (const auto [param, value] : settings) Append(numbers, Index(param), value);
    instance_->SetChunk(MakeChunk(numbers));
    return Render(0.2);
  }

  Audio Play(double held, double seconds, int key = 57) {
    instance_->NoteOn(key);
    instance_->NoteOff(key, instance_->Frames(held));
    return Render(seconds);
  }

  Audio Render(double seconds) {
    return instance_->RenderFrames((instance_->Frames(seconds) + kCycle - 1) / kCycle * kCycle);
  }

  host::PluginInstance& instance() { return *instance_; }

 private:
  static std::vector<int> PatchIndexes() {
    using enum AutomationFamily;
    std::vector<int> indexes;
    for (const AutomationFamily family : {kEMPC, kEMPF, kEMPH, kEMPV, kEMPX, kEMPT, kEMEFX, kEMCHO, kEMREV}) {
      const AutomationRange range = AutomationRangeOf(family);
      for (int index = range.first; index <= range.last; ++index) indexes.push_back(index);
    }
    return indexes;
  }

  int Index(int param) const {
    return *std::ranges::find(indexes_, param, [](int i) { return AutomationParameterTable[i].number; });
  }

  static void Append(std::vector<int32_t>& numbers, int index, int value) {
    const int param = AutomationParameterTable[index].number;
    const WireValue wire = SoundParamTable.IsTyped(param) ? SoundParamTable.TypedDesc(param).ToWire(value)
                                                          : SoundParamTable.Desc(param).ToWire(value);
    numbers.insert(numbers.end(), {ParameterAddressIndexMap[index], static_cast<int32_t>(wire)});
  }

  const std::vector<int> indexes_ = PatchIndexes();
  host::PluginLibrary library_{PluginPath()};
  std::optional<host::PluginInstance> instance_;
};

// The share of a sound, by amplitude, that is not the other one at some level.
double Novelty(Samples sound, Samples other) {
  const auto dot = [](Samples a, Samples b) { return std::inner_product(a.begin(), a.end(), b.begin(), 0.0); };
  return std::sqrt(std::max(0.0, 1 - std::pow(dot(sound, other), 2) / (dot(sound, sound) * dot(other, other))));
}

TEST_F(Effects, TheChorusesWidenANoteAndTheDelayRepeatsIt) {
  Set({{EMPF_EFX_CHO_SEND, 127}});
  const Audio dry = Play(0.4, 0.4);
  EXPECT_LT(Novelty(dry.left, dry.right), 1e-3);
  for (const int type : {EMCHO_TYPE_CHO, EMCHO_TYPE_GM2CHO}) {
    Set({{EMPH_CHO_TYPE, type}});
    const Audio wide = Play(0.4, 0.6);
    EXPECT_GT(Novelty(wide.left, wide.right), 0.1) << type;
    EXPECT_LT(Peak(Between(wide.left, 0.55, 0.6)), 1e-4) << type;
  }

  // At 120 beats a minute the left tap is a sixth of a second late, and the right one a third.
  Set({{EMPH_CHO_TYPE, EMCHO_TYPE_DLY}});
  const Audio echoes = Play(0.03, 0.45);
  const auto echoTime = [](Samples side) {
    return 0.1 + (Onset(Between(side, 0.1, 0.45)) - Onset(side)) / kEngineRate;
  };
  EXPECT_NEAR(echoTime(echoes.left), 1.0 / 6, 0.001);
  EXPECT_NEAR(echoTime(echoes.right), 1.0 / 3, 0.001);
}

TEST_F(Effects, EveryReverbDecaysAndALongerTimeDecaysMoreSlowly) {
  const std::pair<int, int> timeParams[] = {{EMREV_TYPE_REV, EMREV_REV_TIME},
                                            {EMREV_TYPE_BRRM, EMREV_BRRM_TM},
                                            {EMREV_TYPE_BRHL, EMREV_BRHL_TM},
                                            {EMREV_TYPE_PLATE, EMREV_PLATE_TM},
                                            {EMREV_TYPE_GM2REV, EMREV_GM2REV_TIME}};
  Set({{EMPF_EFX_REV_SEND, 127}});
  for (const auto& [type, timeParam] : timeParams) {
    SCOPED_TRACE(type);
    // Named captures, as the clang of the tidy pass cannot yet capture structured bindings.
    const auto decibelsLostInASecond = [&, type = type, timeParam = timeParam](int time) {
      Set({{EMPV_REV_TYPE, type}, {timeParam, time}});
      const Audio audio = Play(0.1, 1.7);
      const double early = Rms(Between(audio.left, 0.3, 0.7));
      EXPECT_GT(early, 1e-4);
      return Decibels(early / Rms(Between(audio.left, 1.3, 1.7)));
    };
    const double quick = decibelsLostInASecond(40);
    const double slow = decibelsLostInASecond(100);
    EXPECT_GT(slow, 3);
    EXPECT_GT(quick, 1.5 * slow);
  }
}

TEST_F(Effects, EveryMultiEffectHasASoundOfItsOwn) {
  // As they come, the equaliser is flat, and the long delays answer only after the note.
  Set({{EMEFX_STEQ_HI_GAIN, 25},
       {EMEFX_MONODLY_DLY_SYNC, 0},
       {EMEFX_MONODLY_DLY_MSEC, 300},
       {EMEFX_TMDLY_DLY_MSEC, 400}});

  std::vector<std::vector<float>> sounds;  // By type: the left channel, then the right.
  const auto play = [&](int type) {
    Set({{EMPF_EFX_TYPE, type}});
    Audio audio = Play(0.7, 0.7);
    audio.left.insert(audio.left.end(), audio.right.begin(), audio.right.end());
    return audio.left;
  };
  for (int type = 0; type <= SoundParamTable.GetParamRange(EMPF_EFX_TYPE).maximum; ++type) {
    const std::vector<float> sound = play(type);
    EXPECT_GT(Rms(sound), 1e-3) << type;
    for (int other = 0; other < type; ++other) EXPECT_GT(Novelty(sound, sounds[other]), 0.02) << type << ", " << other;
    sounds.push_back(sound);
  }
  EXPECT_EQ(sounds.size(), 1u + 78);
  EXPECT_LT(Novelty(play(0), sounds[0]), 0.002) << "Without an effect, the note is the same each time.";
}

// How much two sounds differ, by amplitude, as a share of the second.
double Change(const Audio& sound, const Audio& reference) {
  double difference = 0, level = 0;
  for (const auto& [a, b] : {std::pair{&sound.left, &reference.left}, {&sound.right, &reference.right}}) {
    for (size_t i = 0; i < a->size(); ++i) {
      difference += std::pow((*a)[i] - (*b)[i], 2);
      level += std::pow((*b)[i], 2);
    }
  }
  return std::sqrt(difference / level);
}

bool Differ(const Audio& a, const Audio& b) {
  return std::max(MaxDifference(a.left, b.left), MaxDifference(a.right, b.right)) > 1e-6;
}

bool Finite(const Audio& audio) { return AllFinite(audio.left) && AllFinite(audio.right); }

// Passes on a sound once it is found finite.
Audio Checked(Audio audio) {
  EXPECT_TRUE(Finite(audio));
  return audio;
}

// The lag, from `from` to `to` samples, at which `original` recurs most strongly in `sound`.
int Lag(Samples original, Samples sound, int from, int to) {
  int best = from;
  double strongest = -INFINITY;
  for (int lag = from; lag <= to; ++lag) {
    const double match = std::inner_product(original.begin(), original.end(), sound.begin() + lag, 0.0);
    if (match > strongest) strongest = match, best = lag;
  }
  return best;
}

const ParamDescExt& Range(int param) { return SoundParamTable.TypedDesc(param); }

// A loud chord over five octaves.
constexpr int kHotChord[] = {36, 48, 55, 60, 64, 67, 70, 72, 76, 79, 84, 88};

class EveryMfxType : public Effects, public testing::WithParamInterface<int> {
 protected:
  static TypedParamRun Params() { return SoundTypedRun(EffectFamily::kMfx, GetParam()); }
  static int FirstOwnParam() { return Params().first + fx::kMfxControlCount; }

  // The type's own parameters, each at a value chosen from its range.
  static std::vector<Setting> AllOf(auto choose) {
    std::vector<Setting> settings;
    for (int param = FirstOwnParam(); param <= Params().Last(); ++param)
      settings.push_back({param, choose(Range(param))});
    return settings;
  }

  // In a new instance, so that nothing is left from before: some programs' oscillators run on from where they were.
  void Rebuild(std::vector<Setting> settings) {
    Restart();
    settings.push_back({EMPF_EFX_TYPE, GetParam()});
    Set(settings);
  }

  Audio PlayAfresh(const std::vector<Setting>& settings, double seconds) {
    Rebuild(settings);
    return Play(0.3, seconds);
  }

  // Many a parameter is heard only while another is switched on or moves, or only after a while. So this looks for a
  // change of the others while the type plays, and a length of sound, at which the two changes sound different, or
  // the first controller at two amounts. The first attempt changes nothing else.
  bool IsHeard(const std::array<std::vector<Setting>, 2>& changes, std::array<int, 2> amounts = {},
               int firstAttempt = 0) {
    std::minstd_rand random;
    const auto anything = [&](const ParamDescExt& range) {
      return range.minimum + static_cast<int>(random() / 7 % (range.maximum - range.minimum + 1));
    };
    for (int attempt = firstAttempt; attempt < 24; ++attempt) {
      const std::vector<Setting> before = AllOf(anything);
      const std::vector<Setting> others = AllOf(anything);
      const auto render = [&](int which) {
        if (attempt == 0) {
          Rebuild(changes[which]);
        } else {
          Rebuild(before);
          Play(0.1, 0.3);
          std::vector<Setting> after = others;
          after.insert(after.end(), changes[which].begin(), changes[which].end());
          Set(after);
        }
        instance().Controller(1, amounts[which]);
        return Checked(Play(0.3, attempt < 6 ? 0.6 : 2.5));
      };
      if (Differ(render(0), render(1))) return true;
    }
    return false;
  }
};

TEST_P(EveryMfxType, SoundsAtItsDefaultsAndUnlikeTheBypass) {
  const Audio bypass = Play(0.3, 1.5);
  const Audio sound = PlayAfresh({}, 1.5);
  EXPECT_GT(Rms(sound.left) + Rms(sound.right), 0.1 * (Rms(bypass.left) + Rms(bypass.right)));
  EXPECT_TRUE(Differ(sound, bypass));
  // But for its level, the equaliser is flat as it comes.
  if (GetParam() != EMEFX_TYPE_STEQ) {
    EXPECT_GT(Change(sound, bypass), 0.01);
  }
  EXPECT_FALSE(Differ(sound, PlayAfresh({}, 1.5))) << "The same settings give the same sound.";
}

// What a steady sine shows of each type at its defaults: S keeps it steady and pure, N adds frequencies to it, M moves
// it, and T sounds on after the note, with echoes, a reverb, a resonance or noise of its own.
constexpr std::string_view kCharacters[] = {
    "SSSSMMSMMS",  // 1: the equalisers, filters, enhancer and speaker
    "MMMMNMMMMM",  // 11: the phasers, ring modulators, tremolo, pans and slicer
    "MMMMMMMMMM",  // 21: the rotaries, choruses and flangers
    "MMMMNNNNSS",  // 31: more flangers, the drives and the amplifier, the compressor
    "SSTTTTTTTT",  // 41: the limiter and gate, the delays
    "TTTTTTSTST",  // 51: more delays, and lo-fi
    "NNMTTMMTMM",  // 61: the pitch shifters, the reverbs and the combinations
    "TMMTTTMT",    // 71: more combinations, and the resonator
};

TEST_P(EveryMfxType, HasTheCharacterOfItsKind) {
  Rebuild({{EMPT_WAV_NUML, kSineWave}, {EMPT_PIT_FINE, 4}});
  const Audio audio = Play(0.6, 1.6, 69);  // 441 Hz: a period of 100 samples.
  const auto level = [&](double from, double to) {
    return Rms(Between(audio.left, from, to)) + Rms(Between(audio.right, from, to));
  };
  const double after = level(1, 1.5) / level(0.2, 0.55);
  double motion = 0, impurity = 0;
  for (const Samples side : {Samples(audio.left), Samples(audio.right)}) {
    std::vector<float> envelope;  // In steps of four periods.
    envelope.reserve(30);
    for (int step = 0; step < 30; ++step) envelope.push_back(Rms(side.subspan(11025 + 400 * step, 400)));
    const auto [low, high] = std::ranges::minmax(envelope);
    motion = std::max(motion, (high - low) / Mean(envelope));
    const Samples held = Between(side, 0.25, 0.55);
    impurity = std::max(impurity, 1 - std::pow(AmplitudeAt(held, 441.0185) / Rms(held), 2) / 2);
  }
  switch (kCharacters[(GetParam() - 1) / 10][(GetParam() - 1) % 10]) {
    case 'S': EXPECT_LT(std::max({after, motion, impurity}), 0.005); break;
    case 'N':
      EXPECT_LT(after, 0.001);
      EXPECT_GT(impurity, 0.1);
      break;
    case 'M':
      EXPECT_LT(after, 0.001);
      EXPECT_GT(motion, 0.01);
      break;
    default: EXPECT_GT(after, 0.005);
  }
}

TEST_P(EveryMfxType, StaysFiniteWithEveryParameterAtAnEndAndALoudChord) {
  for (const auto end : {&ParamDescExt::minimum, &ParamDescExt::maximum}) {
    instance().time.tempo = end == &ParamDescExt::minimum ? 20 : 300;
    std::vector<Setting> settings = AllOf([end](const ParamDescExt& range) { return int{range.*end}; });
    settings.push_back({EMPF_EFX_TYPE, GetParam()});
    Set(settings);
    for (const int key : kHotChord) instance().NoteOn(key, 127);
    const Audio held = Render(0.6);
    for (const int key : kHotChord) instance().NoteOff(key);
    const Audio after = Render(0.6);
    EXPECT_TRUE(Finite(held) && Finite(after));
    EXPECT_GT(Rms(held.left) + Rms(held.right), 0);
  }
}

TEST_P(EveryMfxType, HasNoDeadParameter) {
#ifdef _WIN32
  GTEST_SKIP() << "Under Wine the folder runs as one test with a time limit, so this long search is left to Linux.";
#endif
  const Audio plain = PlayAfresh({}, 0.6);
  for (int param = FirstOwnParam(); param <= Params().Last(); ++param) {
    const ParamDescExt& range = Range(param);
    const int changed = range.maximum != range.defaultValue ? range.maximum : range.minimum;
    EXPECT_TRUE(Differ(Checked(PlayAfresh({{param, changed}}, 0.6)), plain) ||
                IsHeard({{{{param, range.minimum}}, {{param, range.maximum}}}}, {}, 1))
        << "parameter " << param - FirstOwnParam();
  }
}

TEST_P(EveryMfxType, AControllerMovesEveryDestination) {
#ifdef _WIN32
  GTEST_SKIP() << "Under Wine the folder runs as one test with a time limit, so this long search is left to Linux.";
#endif
  for (int destination = 1; destination <= Range(Params().first).maximum; ++destination) {
    const auto wired = [&](int sensitivity) {
      return std::vector<Setting>{
          {EMPF_EFX_CTRL1_SRC, 1}, {EMPF_EFX_CTRL1_SENS, sensitivity}, {Params().first, destination}};
    };
    EXPECT_TRUE(IsHeard({wired(63), wired(63)}, {0, 127}) || IsHeard({wired(-63), wired(-63)}, {0, 127}))
        << "destination " << destination;
  }
}

INSTANTIATE_TEST_SUITE_P(Types, EveryMfxType, testing::Range(1, 1 + 78), testing::PrintToStringParamName());

// Constants of the types' own ranges.
constexpr int kNoFeedback = 49, kNoDamping = 17, kHalfEffect = 50, kEffectOnly = 100;

// A sine tone. Key 83 with a fine tune of 21 cents is 999.8 Hz, by the equaliser's 1 kHz.
class Family : public Effects {
 protected:
  Family() { Set({{EMPT_WAV_NUML, kSineWave}}); }

  // The strongest frequency, without effects.
  double DryFrequency(int key) {
    Set({{EMPF_EFX_TYPE, EMEFX_TYPE_THRU}});
    return StrongestFrequency(Between(Play(1.2, 1.2, key).left, 0.2, 1.2));
  }
};

TEST_F(Family, TheEqualisersMiddleBandLiftsAndCutsItsCentreBy15Decibels) {
  Set({{EMPT_PIT_FINE, 21}, {EMPF_EFX_TYPE, EMEFX_TYPE_STEQ}, {EMEFX_STEQ_MID1_FREQ, 7}});
  const auto level = [&](int gain) {
    Set({{EMEFX_STEQ_MID1_GAIN, gain}});
    return Rms(Between(Play(0.6, 0.6, 83).left, 0.2, 0.5));
  };
  const double flat = level(15);
  EXPECT_NEAR(Decibels(level(30) / flat), 15, 0.3);
  EXPECT_NEAR(Decibels(level(0) / flat), -15, 0.3);
}

TEST_F(Family, TheDelaysRepeatAfterTheirTimes) {
  Set({{EMPT_WAV_NUML, kSawWave}});
  Set({{EMPF_EFX_TYPE, EMEFX_TYPE_STDLY},
       {EMEFX_STDLY_DLY_L_SYNC, 0},
       {EMEFX_STDLY_DLY_L_MSEC, 100},
       {EMEFX_STDLY_DLY_R_SYNC, 0},
       {EMEFX_STDLY_DLY_R_MSEC, 100},
       {EMEFX_STDLY_FBK, kNoFeedback},
       {EMEFX_STDLY_HF_DAMP, kNoDamping},
       {EMEFX_STDLY_BAL, kHalfEffect}});
  const Audio stereo = Play(0.03, 0.3);
  EXPECT_EQ(Lag(Samples(stereo.left).first(4000), stereo.left, 4310, 4510), 4410);
  EXPECT_EQ(Lag(Samples(stereo.right).first(4000), stereo.right, 4310, 4510), 4410);

  Set({{EMPF_EFX_TYPE, EMEFX_TYPE_MONODLY},
       {EMEFX_MONODLY_DLY_SYNC, 0},
       {EMEFX_MONODLY_DLY_MSEC, 100},
       {EMEFX_MONODLY_FBK, kNoFeedback},
       {EMEFX_MONODLY_HF_DAMP, kNoDamping},
       {EMEFX_MONODLY_PAN, 64},
       {EMEFX_MONODLY_BAL, kHalfEffect}});
  const Audio mono = Play(0.03, 0.3);
  EXPECT_EQ(Lag(Samples(mono.left).first(4000), mono.left, 4309, 4509), 4409);
  EXPECT_EQ(Lag(Samples(mono.right).first(4000), mono.right, 4309, 4509), 4409);
}

TEST_F(Family, TheCompressorDelaysByItsLookAhead) {
  Set({{EMPT_WAV_NUML, kSawWave}});
  const Audio dry = Play(0.2, 0.32);
  Set({{EMPF_EFX_TYPE, EMEFX_TYPE_COMP}});
  const Audio compressed = Play(0.2, 0.32);
  EXPECT_EQ(Lag(Between(dry.left, 0, 0.3), compressed.left, 0, 150), 88);
  EXPECT_EQ(Lag(Between(dry.right, 0, 0.3), compressed.right, 0, 150), 88);
}

TEST_F(Family, TheTremoloAtRate20BeatsOnceASecond) {
  Set({{EMPF_EFX_TYPE, EMEFX_TYPE_TRE}, {EMEFX_TRE_RATE_SYNC, 0}, {EMEFX_TRE_RATE_HZ, 20}, {EMEFX_TRE_DEPTH, 127}});
  const Audio audio = Play(4.5, 4.5, 81);
  std::vector<float> envelope;  // A hundred times a second.
  for (double from = 0.3; from + 0.01 <= 4.5; from += 0.01)
    envelope.push_back(Rms(Between(audio.left, from, from + 0.01)));
  EXPECT_NEAR(StrongestFrequency(envelope, 100), 1, 0.02);
}

TEST_F(Family, TheRingModulatorAt69HasACarrierOf439_6Hertz) {
  const double dry = DryFrequency(60);
  Set({{EMPF_EFX_TYPE, EMEFX_TYPE_RING}, {EMEFX_RING_FREQ, 69}, {EMEFX_RING_BAL, kEffectOnly}});
  const Audio audio = Play(1.2, 1.2, 60);
  EXPECT_LT(AmplitudeAt(Between(audio.left, 0.2, 1.2), dry), 0.01 * Peak(audio.left));
  const double sideband = StrongestFrequency(Between(audio.left, 0.2, 1.2));
  EXPECT_NEAR(sideband > dry ? sideband - dry : sideband + dry, 439.6, 0.1);
}

TEST_F(Family, ThePitchShifterAtCoarse36DoublesTheFrequencyAndAControllerMovesIt) {
  Set({{EMPT_PIT_FINE, 21}});
  const double dry = DryFrequency(83);
  Set({{EMPF_EFX_TYPE, EMEFX_TYPE_STPS}, {EMEFX_STPS_BAL, kEffectOnly}, {EMEFX_STPS_CRS, 36}});
  const auto cents = [&] { return Cents(StrongestFrequency(Between(Play(1.5, 1.5, 83).left, 0.5, 1.5)), dry); };
  EXPECT_NEAR(cents(), 1200, 40);

  // At coarse 24 the pitch stays; the first controller, at its top, takes it to the top of the range.
  Set({{EMEFX_STPS_CRS, 24}, {EMPF_EFX_CTRL1_SRC, 1}, {EMPF_EFX_CTRL1_SENS, 63}, {EMEFX_STPS_CTRL_ASGN1, 1}});
  EXPECT_NEAR(cents(), 0, 40);
  instance().Controller(1, 127);
  EXPECT_NEAR(cents(), 1200, 40);
}

TEST_F(Family, EveryStepTriggerRestartsTheSlicer) {
  std::vector<Setting> settings = {
      {EMPF_EFX_TYPE, EMEFX_TYPE_SLICER}, {EMEFX_SLICER_RATE_SYNC, 0}, {EMEFX_SLICER_RATE_HZ, 20},
      {EMEFX_SLICER_ATTACK, 127},         {EMPF_EFX_CTRL1_SRC, 1},     {EMPF_EFX_CTRL1_SENS, 63},
      {EMEFX_SLICER_CTRL_ASGN1, 4}};
  for (int step = 0; step < 16; ++step) settings.push_back({EMEFX_SLICER_STEP01 + step, 127 - 8 * step});
  Set(settings);
  instance().NoteOn(81);
  Render(0.3);
  constexpr double kStep = 1.0 / 16;  // Seconds, at one cycle a second.
  for (const double lead : {0.0, 0.3, 0.71}) {
    Render(lead);
    instance().Controller(1, 0);
    instance().Controller(1, 127, instance().Frames(0.02));
    const Audio audio = Render(1.1);
    const auto level = [&](int step) {
      return Rms(Between(audio.left, (step + 0.4) * kStep + 0.02, (step + 0.85) * kStep + 0.02));
    };
    for (const int step : {4, 8, 12}) EXPECT_NEAR(level(step) / level(0), (127 - 8 * step) / 127.0, 0.03) << lead;
  }
}

class EveryAmplifier : public Effects, public testing::WithParamInterface<int> {};

TEST_P(EveryAmplifier, SoundsAndDecaysThroughEverySpeaker) {
  Set({{EMPF_EFX_TYPE, EMEFX_TYPE_GAMPSIM}, {EMEFX_GAMPSIM_AMP_TYPE, GetParam()}});
  for (int speaker = 0; speaker <= Range(EMEFX_GAMPSIM_SP_TYPE).maximum; ++speaker) {
    Set({{EMEFX_GAMPSIM_SP_TYPE, speaker}});
    const Audio audio = Play(0.1, 0.6);
    const double early = Rms(Between(audio.left, 0, 0.1));
    EXPECT_GT(early, 1e-3) << speaker;
    EXPECT_LT(Rms(Between(audio.left, 0.5, 0.6)), 1e-3 * early) << speaker;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, EveryAmplifier, testing::Range(0, 14), testing::PrintToStringParamName());

// Every control of every type listens to a controller of its own, and moves its own destination.
std::vector<Setting> Wiring() {
  std::vector<Setting> wiring = {{EMPF_EFX_CTRL1_SRC, 1},    {EMPF_EFX_CTRL1_SENS, 63}, {EMPF_EFX_CTRL2_SRC, 2},
                                 {EMPF_EFX_CTRL2_SENS, -63}, {EMPF_EFX_CTRL3_SRC, 4},   {EMPF_EFX_CTRL3_SENS, 40},
                                 {EMPF_EFX_CTRL4_SRC, 11},   {EMPF_EFX_CTRL4_SENS, -20}};
  for (int type = 1; type <= 78; ++type) {
    const TypedParamRun run = SoundTypedRun(EffectFamily::kMfx, type);
    const int destinations = Range(run.first).maximum;
    for (int control = 0; control < fx::kMfxControlCount; ++control) {
      wiring.push_back({run.first + control, destinations == 0 ? 0 : 1 + (control + type) % destinations});
    }
  }
  return wiring;
}

TEST_F(Effects, SweepingTheTypeUnderHeldNotesAndMovingControllersRendersTheSameTwice) {
  constexpr int kControllers[] = {1, 2, 4, 11};
  const auto sweep = [&] {
    Restart();
    Set(Wiring());
    Set({{EMPF_EFX_REV_SEND, 64}, {EMPF_EFX_CHO_SEND, 64}});
    for (const int key : {48, 55, 64, 71}) instance().NoteOn(key);
    Audio audio;
    for (int type = 1; type <= 78; ++type) {
      for (int i = 0; i < 4; ++i) instance().Controller(kControllers[i], (type * 37 + i * 50) % 128, 100 * i);
      audio.Append(Set({{EMPF_EFX_TYPE, type}}));
      for (int i = 0; i < 4; ++i) instance().Controller(kControllers[i], (type * 91 + i * 20) % 128, 1000 * i);
      audio.Append(Render(0.05));
    }
    EXPECT_TRUE(Finite(audio));
    return audio;
  };
  const Audio first = sweep();
  EXPECT_GT(Rms(first.left), 1e-3);
  EXPECT_FALSE(Differ(first, sweep()));
}

}  // namespace
}  // namespace qvl::test
