/*
 * Plays one noise signal through a list of effect types and requires the two output channels to
 * match. SoundTypedRun gives the parameters that belong to a type, and each is set from its limits
 * in SoundParamTable, first at 30% and then at 80% of the range. A fresh rig is built for each
 * share, so no state carries over from one run to the next.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"
#include "tables/param_table.h"

namespace qvl::test {
namespace {

// The right channel has words of its own, and a slip in one of their numbers shows only against the left.
TEST(TwinChannels, SoundAlikeWithEveryParameterOffItsDefault) {
  const std::pair<int, Settings> cases[] = {{EMEFX_TYPE_STEQ, {}},
                                            {EMEFX_TYPE_SPECT, {}},
                                            {EMEFX_TYPE_ISOLATE, {}},
                                            {EMEFX_TYPE_BOOST, {}},
                                            {EMEFX_TYPE_SUPFIL, {}},
                                            {EMEFX_TYPE_STEPFIL, {}},
                                            {EMEFX_TYPE_EH, {}},
                                            {EMEFX_TYPE_WAH, {{EMEFX_WAH_PHS, 0}}},
                                            {EMEFX_TYPE_SPSIM, {}},
                                            {EMEFX_TYPE_COMP, {}},
                                            {EMEFX_TYPE_LIMIT, {}},
                                            {EMEFX_TYPE_GATE, {}},
                                            {EMEFX_TYPE_LFNOIZ, {}},
                                            {EMEFX_TYPE_LFCOMP, {}},
                                            {EMEFX_TYPE_RADIO, {}},
                                            {EMEFX_TYPE_TELFIL, {}},
                                            {EMEFX_TYPE_PHONO, {}},
                                            {EMEFX_TYPE_EHSDLY, {}},
                                            {EMEFX_TYPE_SYMRESO, {{EMEFX_SYMRESO_DEPTH, 0}}}};
  for (const auto& [type, symmetric] : cases) {
    const TypedParamRun run = SoundTypedRun(EffectFamily::kMfx, type);
    for (double share : {0.3, 0.8}) {
      Settings settings;
      for (int param = run.first; param <= run.Last(); ++param) {
        const ParamDescExt& range = SoundParamTable.TypedDesc(param);
        // A range of 0 to 127 gives 38 and 102, and one of -12 to 12 gives -5 and 7.
        settings.push_back({param, static_cast<int>(std::lround(std::lerp(range.minimum, range.maximum, share)))});
      }
      // These go in last so that they replace the swept value of the same parameter, which would
      // set the channels apart.
      settings.insert(settings.end(), symmetric.begin(), symmetric.end());
      const StereoSignal out = MfxRig(type, settings).Run(Noise(0.03, 0.3));
      // The tolerance scales with the left peak, so a silent left channel demands a silent right
      // one.
      EXPECT_LE(MaxDifference(out.left, out.right), 1e-6 * Peak(out.left)) << type << " " << share;
    }
  }
}

}  // namespace
}  // namespace qvl::test
