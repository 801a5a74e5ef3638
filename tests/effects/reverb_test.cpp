#include <gtest/gtest.h>

#include "effects/rig.h"
#include "tables/param_table.h"

namespace qvl::test {
namespace {

constexpr auto kReverb = EffectFamily::kReverb;

struct ReverbType {
  int type, time;
};
constexpr ReverbType kTypes[] = {{EMREV_TYPE_REV, EMREV_REV_TIME},
                                 {EMREV_TYPE_BRRM, EMREV_BRRM_TM},
                                 {EMREV_TYPE_BRHL, EMREV_BRHL_TM},
                                 {EMREV_TYPE_PLATE, EMREV_PLATE_TM},
                                 {EMREV_TYPE_GM2REV, EMREV_GM2REV_TIME}};

StereoSignal Tail(EffectRig& rig, double seconds) {
  rig.Settle();
  Signal burst = Noise(0.25, 0.05);
  burst.resize(Silence(seconds).size());
  return rig.Run(burst);
}

// How far the tail falls in one second, in dB.
double Fall(const Signal& tail) { return Decibels(Rms(Between(tail, 0.3, 0.8)) / Rms(Between(tail, 1.3, 1.8))); }

TEST(Reverb, ALongerTimeDecaysMoreSlowlyAndEveryTailDies) {
  for (const auto& [type, time] : kTypes) {
    double lastFall = 1000;
    for (int value : {40, 80, 127}) {
      EffectRig rig(kReverb, type, {{time, value}});
      const StereoSignal tail = Tail(rig, 2);
      EXPECT_GT(Rms(Between(tail.left, 0, 0.4)), 0.003) << type;
      EXPECT_GT(MaxDifference(tail.left, tail.right), 0.01) << type;
      EXPECT_LT(Fall(tail.left), lastFall - 1) << type << " at " << value;
      lastFall = Fall(tail.left);
      if (value == 127) {
        EXPECT_LT(Peak(Between(rig.Run(Silence(40)).left, 39, 40)), Peak(tail.left) / 100) << type;
      }
    }
  }
}

TEST(Reverb, EveryParameterIsHeardAndNoEndOfItsRangeRunsAway) {
  for (const auto& [type, time] : kTypes) {
    const TypedParamRun run = SoundTypedRun(kReverb, type);
    for (int param = run.first; param <= run.Last(); ++param) {
      std::vector<Signal> tails;
      for (int value : {SoundParamTable.TypedDesc(param).minimum, SoundParamTable.TypedDesc(param).maximum}) {
        EffectRig rig(kReverb, type);
        // Feedback belongs to the delay characters, and a damping frequency needs some damping.
        if (param == EMREV_REV_FB || param == EMREV_GM2REV_FB) rig.Set(run.first, 6);
        if (run.count == 10) rig.Set({{time + 6, 20}, {time + 8, 20}});
        rig.Set(param, value);
        tails.push_back(Tail(rig, 1.5).left);
        EXPECT_LT(Peak(tails.back()), 0.95) << param;
      }
      EXPECT_GT(MaxDifference(tails[0], tails[1]), 1e-3) << param;
    }
  }
}

TEST(Reverb, HallAnswersAfterItsPreDelayAndItsDiffuserGaps) {
  EffectRig rig(kReverb, EMREV_TYPE_BRHL, {{EMREV_BRHL_DLY, 100}, {EMREV_BRHL_SIZE, 7}, {EMREV_BRHL_DNSTY, 127}});
  rig.Settle();
  const StereoSignal out = rig.Run(Impulse(0.5, 0.1));
  constexpr int kPreDelay = 2205 + 3;
  EXPECT_EQ(Onset(out.left), kPreDelay + 9 * 3763 / 4096 + 1);
  EXPECT_EQ(Onset(out.right), kPreDelay + 7 * 3763 / 4096 + 1);
}

TEST(Reverb, DelayCharactersEchoAndPan) {
  for (const auto& [type, time] : {kTypes[0], kTypes[4]}) {
    EffectRig rig(kReverb, type, {{time, 64}, {SoundTypedRun(kReverb, type).first, 7}});
    rig.Settle();
    const StereoSignal out = rig.Run(Impulse(0.5, 0.5));
    EXPECT_NEAR(Onset(out.left) / kEngineRate, 64 * 112 / 32000.0, 0.002);
    EXPECT_NEAR(Onset(out.right) / kEngineRate, 64 * 56 / 32000.0, 0.002);
  }
}

TEST(Reverb, ANewTypeStartsFromSilence) {
  EffectRig rig(kReverb, EMREV_TYPE_BRHL);
  for (const auto& [type, time] : kTypes) {
    rig.Run(Noise(0.5, 1));
    rig.SetType(type, {{time, 127}});
    EXPECT_LT(Peak(rig.Run(Silence(1)).left), 1e-9) << type;
  }
}

}  // namespace
}  // namespace qvl::test
