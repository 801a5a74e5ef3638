// The chorus, the reverb and the multi-effects, chosen by the host's chunks and heard at the library's outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "host/plugin_instance.h"
#include "plugin/chunks.h"
#include "support/measure.h"
#include "support/paths.h"
#include "tables/automation_table.h"
#include "tables/effect_param_numbers.h"
#include "tables/param_numbers.h"
#include "tables/param_table.h"

namespace qvl::test {
namespace {

using host::Audio;

// A parameter of the patch, of its first tone or of an effect type, in value units.
struct Setting {
  int param, value;
};

// A patch of default values: one plain sawtooth tone, without effects.
class Effects : public testing::Test {
 protected:
  Effects() {
    std::vector<int32_t> numbers;
    for (const int index : indexes_) {
      const int param = AutomationParameterTable[index].number;
      Append(numbers, index,
             SoundParamTable.IsTyped(param) ? SoundParamTable.GetTypedParamDefault(param)
                                            : SoundParamTable.GetParamDefault(param));
    }
    instance_.SetChunk(MakeChunk(numbers));
    Set({{EMPX_TMT1_SW, 1}});
  }

  // Returns once an effect that had to be rebuilt is open again.
  void Set(const std::vector<Setting>& settings) {
    std::vector<int32_t> numbers;
    for (const auto [param, value] : settings) {
      Append(numbers, *std::ranges::find(indexes_, param, [](int i) { return AutomationParameterTable[i].number; }),
             value);
    }
    instance_.SetChunk(MakeChunk(numbers));
    Render(0.2);
  }

  Audio Play(double held, double seconds) {
    instance_.NoteOn(57);
    instance_.NoteOff(57, instance_.Frames(held));
    return Render(seconds);
  }

  // In whole blocks, so that every note starts at the same place in one.
  Audio Render(double seconds) { return instance_.RenderFrames((instance_.Frames(seconds) + 255) / 256 * 256); }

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

  static void Append(std::vector<int32_t>& numbers, int index, int value) {
    const int param = AutomationParameterTable[index].number;
    const WireValue wire = SoundParamTable.IsTyped(param) ? SoundParamTable.TypedDesc(param).ToWire(value)
                                                          : SoundParamTable.Desc(param).ToWire(value);
    numbers.insert(numbers.end(), {ParameterAddressIndexMap[index], static_cast<int32_t>(wire)});
  }

  const std::vector<int> indexes_ = PatchIndexes();
  host::PluginLibrary library_{PluginPath()};
  host::PluginInstance instance_{library_};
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

}  // namespace
}  // namespace qvl::test
