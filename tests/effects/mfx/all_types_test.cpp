// What holds for every multi-effect. A write to a wrong word is dropped in silence, so only the sound can show one.
#include <gtest/gtest.h>

#include <random>

#include "effects/mfx/mfx_prm.h"
#include "effects/mfx/registry.h"
#include "effects/rig.h"
#include "tables/param_table.h"

namespace qvl::test {
namespace {

constexpr int kPrograms[fx::kMfxTypeCount] = {
    47, 39, 33, 14, 1,  42, 35, 6,  57, 8,   // Through, the equalisers and the filters
    34, 56, 56, 19, 13, 26, 38, 50, 50, 36,  // 10: the speaker, the phasers, ring, tremolo and pan
    31, 27, 52, 3,  3,  3,  12, 49, 32, 45,  // 20: the slicer, the rotaries and the choruses
    45, 45, 0,  0,  0,  21, 21, 55, 54, 9,   // 30: more choruses, and the drives
    53, 53, 10, 4,  18, 5,  4,  17, 17, 17,  // 40: the dynamics and the delays
    29, 30, 46, 41, 48, 25, 16, 15, 23, 44,  // 50: more delays, and lo-fi
    22, 40, 51, 37, 28, 11, 20, 20, 20, 20,  // 60: the record player, pitch, the reverbs and the combinations
    20, 20, 7,  7,  7,  2,  2,  2,  43};     // 70: more combinations, and the resonator

// A plucked, bright note twice a second, with a pause before the next. The two channels differ.
StereoSignal Plucks(double level, double seconds) {
  const Signal noise = Noise(0.2, seconds);
  StereoSignal plucks;
  for (size_t i = 0; i < noise.size(); ++i) {
    const double time = static_cast<double>(i) / kEngineRate;
    const double age = std::fmod(time, 0.5);
    const double envelope = age < 0.3 ? level * std::exp(-6 * age) : 0;
    const auto saw = [time](double hertz) { return 2 * std::fmod(hertz * time, 1.0) - 1; };
    plucks.left.push_back(static_cast<float>(envelope * (saw(147) + noise[i])));
    plucks.right.push_back(static_cast<float>(envelope * (0.6 * saw(147) + 0.8 * saw(221))));
  }
  return plucks;
}

// The output stage raises the effects' signal by 24 dB, so this is a loud note, at a sixth of full scale.
constexpr double kNoteLevel = 0.01;
const StereoSignal kShort = Plucks(kNoteLevel, 0.12);
const StereoSignal kLong = Plucks(kNoteLevel, 3.2);

bool Differ(const StereoSignal& a, const StereoSignal& b) {
  return std::max(MaxDifference(a.left, b.left), MaxDifference(a.right, b.right)) > 1e-6;
}

const ParamDescExt& Range(int param) { return SoundParamTable.TypedDesc(param); }

class EveryMfxType : public testing::TestWithParam<int> {
 protected:
  static TypedParamRun Params() { return SoundTypedRun(EffectFamily::kMfx, GetParam()); }
  static int FirstOwnParam() { return Params().first + fx::kMfxControlCount; }

  // Builds the type anew.
  void Start(const Settings& settings) {
    rig_.SetType(EMEFX_TYPE_THRU);
    rig_.SetType(GetParam(), settings);
  }

  StereoSignal Play(const StereoSignal& in) { return rig_.Run(in.left, in.right); }

  static Settings AllOf(auto choose) {
    Settings settings;
    for (int param = FirstOwnParam(); param <= Params().Last(); ++param)
      settings.push_back({param, choose(Range(param))});
    return settings;
  }

  // Many a parameter is heard only while another is switched on or moves, or only after a while. So this looks for a
  // change of the others, and a length of signal, at which two values of `param` sound different, or two `amounts`.
  bool IsHeard(int param, std::array<int, 2> values, std::array<int, 2> amounts = {}) {
    std::minstd_rand random;
    const auto anything = [&](const ParamDescExt& range) {
      return range.minimum + static_cast<int>(random() / 7 % (range.maximum - range.minimum + 1));
    };
    for (int attempt = 0; attempt < 40; ++attempt) {
      const Settings before = attempt == 0 ? Settings{} : AllOf(anything);
      const Settings others = attempt == 0 ? Settings{} : AllOf(anything);
      const auto render = [&](int which) {
        Settings after = others;
        after.push_back({param, values[which]});
        Start(before);
        Play(kShort);
        rig_.Set(after);
        rig_.Control(0, amounts[which]);
        return Play(attempt < 8 ? kShort : kLong);
      };
      if (Differ(render(0), render(1))) return true;
    }
    return false;
  }

  MfxRig rig_{EMEFX_TYPE_THRU};
};

TEST_P(EveryMfxType, RunsItsProgramAtAboutTheDryLevelAndTheSameEachTime) {
  Start({});
  EXPECT_EQ(rig_.programId(), kPrograms[GetParam()]);
  const StereoSignal out = Play(kLong);
  EXPECT_NEAR(Decibels((Rms(out.left) + Rms(out.right)) / (Rms(kLong.left) + Rms(kLong.right))), 0, 7);
  EXPECT_TRUE(Differ(out, kLong));
  Start({});
  EXPECT_FALSE(Differ(out, Play(kLong)));
}

TEST_P(EveryMfxType, HasNoDeadParameter) {
  for (int param = FirstOwnParam(); param <= Params().Last(); ++param) {
    EXPECT_TRUE(IsHeard(param, {Range(param).minimum, Range(param).maximum}))
        << "parameter " << param - FirstOwnParam();
  }
}

TEST_P(EveryMfxType, ControllersMoveEveryDestinationWithoutWaiting) {
  for (int destination = 1; destination <= Range(Params().first).maximum; ++destination) {
    EXPECT_TRUE(IsHeard(Params().first, {destination, destination}, {-32767, 32767})) << "destination " << destination;
  }
}

TEST_P(EveryMfxType, TakesAHotInputAtItsExtremes) {
  const StereoSignal hot = Plucks(4, 0.2);
  for (const auto end : {&ParamDescExt::minimum, &ParamDescExt::maximum}) {
    Start(AllOf([end](const ParamDescExt& range) { return int{range.*end}; }));
    rig_.SetTempo(end == &ParamDescExt::minimum ? 20 : 300);
    rig_.ClockRestart();
    rig_.ClockTick();
    const StereoSignal out = Play(hot);
    for (const Signal& channel : {out.left, out.right}) EXPECT_TRUE(AllFinite(channel) && Peak(channel) <= 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, EveryMfxType, testing::Range(1, fx::kMfxTypeCount), testing::PrintToStringParamName());

}  // namespace
}  // namespace qvl::test
