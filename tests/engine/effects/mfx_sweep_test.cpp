// The multi-effects inside the whole engine, where a type change runs on the worker and controllers on the audio
// thread.
#include <gtest/gtest.h>

#include "engine/voice/voice_rig.h"
#include "tables/effect_param_numbers.h"
#include "tables/effect_types.h"
#include "tables/param_table.h"

namespace qvl::test {
namespace {

constexpr int kWheel = 1;
constexpr int kLastType = 78;

// Holds a chord under a multi-effect whose first control is the wheel. The sensitivity sets how
// far, and with which sign, the wheel moves the destination.
class MfxPatch : public VoiceRig {
 public:
  // The wheel is the first control, and a chord is held.
  explicit MfxPatch(int sensitivity) {
    Write("QORTP_MFX1_SW", 1);
    Settle();
    Common({{EMPC_OUT_ASGN, 0}});
    Set({{EMPF_EFX_CTRL1_SRC, kWheel}, {EMPF_EFX_CTRL1_SENS, sensitivity}});
    for (int key : {48, 55, 64}) On(key, 64);
  }

  void Set(const Settings& settings) {
    Edit({&kPatchMfxBlock}, settings);
    Settle();
  }

  void SetType(int type) {
    Settings settings = {{EMPF_EFX_TYPE, type}};
    // All parameters of the new type are put back to their defaults, so what is heard doesn't
    // depend on the types visited before.
    const TypedParamRun run = SoundTypedRun(EffectFamily::kMfx, type);
    for (int param = run.first; param <= run.Last(); ++param)
      settings.push_back({param, SoundParamTable.TypedDesc(param).defaultValue});
    Set(settings);
  }
};

TEST(MfxThread, TheWheelMovesItsDestination) {
  constexpr int kToLevel = 3;
  // The negative sensitivity makes the wheel turn the level down as it rises.
  MfxPatch patch(-63);
  patch.SetType(EMEFX_TYPE_STEQ);
  // The destination must be set after SetType, which would overwrite it with its default.
  patch.Set({{EMEFX_STEQ_CTRL_ASGN1, kToLevel}});
  const double open = Rms(patch.Steady());
  patch.Control(kWheel, 127);
  EXPECT_GT(open, 0.005);
  EXPECT_LT(Rms(patch.Steady()), 0.01 * open);
}

std::vector<float> SweepTypesAndDestinations() {
  MfxPatch patch(20);
  std::vector<float> all;
  for (int type = 1; type <= kLastType; ++type) {
    patch.SetType(type);
    // The first parameter of a type's run is the destination of its first control, and its maximum
    // bounds the loop below.
    const int assign = SoundTypedRun(EffectFamily::kMfx, type).first;
    const size_t start = all.size();
    for (int destination = 1; destination <= SoundParamTable.TypedDesc(assign).maximum; ++destination) {
      patch.Set({{assign, destination}});
      // The wheel ends at 0, so each new destination is set with the control at rest.
      for (int position : {127, 0}) {
        patch.Control(kWheel, position);
        const std::vector<float> heard = patch.Listen(0.03);
        all.insert(all.end(), heard.begin(), heard.end());
      }
    }
    // The peak is taken over all destinations of the type together, since a single one may well
    // turn the sound down to nothing.
    EXPECT_GT(Peak(Samples(all).subspan(start)), 10 * kSilence) << type;
  }
  return all;
}

TEST(MfxThread, SweepingEveryTypeAndDestinationUnderHeldNotesSoundsTheSameTwice) {
  const std::vector<float> first = SweepTypesAndDestinations();
  // Checked on its own because a NaN fails every ordered comparison and could slip through a
  // search for the largest difference.
  EXPECT_TRUE(AllFinite(first));
  EXPECT_EQ(MaxDifference(first, SweepTypesAndDestinations()), 0);
}

}  // namespace
}  // namespace qvl::test
