// The wired types number their destinations in the order of their calls, and align every LFO that has a wire.
#include "effects/mfx/echoes.h"
#include "tables/param_table.h"

namespace qvl::test {
namespace {

// An effect type with some of its parameters. Whether their order counts depends on the table that
// holds them.
struct TypeParams {
  int type;
  std::vector<int> params;
};

// The place of a parameter in its list, counted from 1, is the number of its destination. For
// EMEFX_TYPE_STPH, EMEFX_STPH_RESO comes third and is reached with Assign(0, 3). A destination
// added to a type needs its entry at the same place here, or the ones after it are checked against
// the wrong parameter.
const TypeParams kDestinations[] = {
    {EMEFX_TYPE_STPH, {EMEFX_STPH_MANUAL, EMEFX_STPH_RATE_HZ, EMEFX_STPH_RESO, EMEFX_STPH_MIX}},
    {EMEFX_TYPE_STEPPH,
     {EMEFX_STEPPH_MANUAL, EMEFX_STEPPH_RATE_HZ, EMEFX_STEPPH_RESO, EMEFX_STEPPH_S_RATE_HZ, EMEFX_STEPPH_MIX}},
    {EMEFX_TYPE_MTPH, {EMEFX_MTPH_MANUAL, EMEFX_MTPH_RATE_HZ, EMEFX_MTPH_RESO, EMEFX_MTPH_MIX, EMEFX_MTPH_PAN}},
    {EMEFX_TYPE_INFPH, {EMEFX_INFPH_SPEED, EMEFX_INFPH_RESO, EMEFX_INFPH_MIX, EMEFX_INFPH_PAN}},
    {EMEFX_TYPE_STCHO, {EMEFX_STCHO_RATE_HZ, EMEFX_STCHO_BAL}},
    {EMEFX_TYPE_STFLG, {EMEFX_STFLG_RATE_HZ, EMEFX_STFLG_FBK, EMEFX_STFLG_BAL}},
    {EMEFX_TYPE_STEPFLG, {EMEFX_STEPFLG_RATE_HZ, EMEFX_STEPFLG_FBK, EMEFX_STEPFLG_S_RATE_HZ, EMEFX_STEPFLG_BAL}},
    {EMEFX_TYPE_HEXCHO, {EMEFX_HEXCHO_RATE_HZ, EMEFX_HEXCHO_BAL}},
    {EMEFX_TYPE_TRECHO, {EMEFX_TRECHO_CHO_RATE_HZ, EMEFX_TRECHO_TRE_RATE_HZ, EMEFX_TRECHO_BAL}},
    {EMEFX_TYPE_XFCHO, {EMEFX_XFCHO_RATE_HZ, EMEFX_XFCHO_BAL}},
    {EMEFX_TYPE_THRDSFLG, {EMEFX_THRDSFLG_RATE_HZ, EMEFX_THRDSFLG_FBK, EMEFX_THRDSFLG_S_RATE_HZ, EMEFX_THRDSFLG_BAL}},
    {EMEFX_TYPE_BANDCHO, {EMEFX_BANDCHO_LO_RATE_HZ, EMEFX_BANDCHO_HI_RATE_HZ, EMEFX_BANDCHO_BAL}},
    {EMEFX_TYPE_BANDSFLG,
     {EMEFX_BANDSFLG_LO_RATE_HZ, EMEFX_BANDSFLG_LO_FBK, EMEFX_BANDSFLG_LO_S_RATE_HZ, EMEFX_BANDSFLG_HI_RATE_HZ,
      EMEFX_BANDSFLG_HI_FBK, EMEFX_BANDSFLG_HI_S_RATE_HZ, EMEFX_BANDSFLG_BAL}},
    {EMEFX_TYPE_STDLY, {EMEFX_STDLY_FBK, EMEFX_STDLY_BAL}},
    {EMEFX_TYPE_MONODLY, {EMEFX_MONODLY_FBK, EMEFX_MONODLY_PAN, EMEFX_MONODLY_BAL}},
    {EMEFX_TYPE_DLYSDLY, {EMEFX_DLYSDLY_DLY1_FBK, EMEFX_DLYSDLY_DLY2_FBK, EMEFX_DLYSDLY_PAN, EMEFX_DLYSDLY_BAL}},
    {EMEFX_TYPE_MODDLY, {EMEFX_MODDLY_FBK, EMEFX_MODDLY_RATE_HZ, EMEFX_MODDLY_BAL}},
    {EMEFX_TYPE_MTDLY, {EMEFX_MTDLY_FBK, EMEFX_MTDLY_BAL}},
    {EMEFX_TYPE_RVSDLY, {EMEFX_RVSDLY_DLYR_FBK, EMEFX_RVSDLY_DLY3_FBK, EMEFX_RVSDLY_BAL}},
    {EMEFX_TYPE_SFDLY, {EMEFX_SFDLY_DLY_MSEC, EMEFX_SFDLY_SHUFFLE, EMEFX_SFDLY_FBK, EMEFX_SFDLY_BAL}},
    {EMEFX_TYPE_THRDDLY, {EMEFX_THRDDLY_FBK, EMEFX_THRDDLY_BAL}},
    {EMEFX_TYPE_STTMDLY, {EMEFX_STTMDLY_DLY_MSEC, EMEFX_STTMDLY_FBK, EMEFX_STTMDLY_BAL}},
    {EMEFX_TYPE_TMDLY, {EMEFX_TMDLY_DLY_MSEC, EMEFX_TMDLY_FBK, EMEFX_TMDLY_PAN, EMEFX_TMDLY_BAL}},
    {EMEFX_TYPE_VQ514, {EMEFX_VQ514_RP_RATE, EMEFX_VQ514_INTENS, EMEFX_VQ514_ECHO_LEV, EMEFX_VQ514_DIRECT_LEV}},
    {EMEFX_TYPE_RV, {EMEFX_RV_TM, EMEFX_RV_BAL}},
    {EMEFX_TYPE_GATERV, {EMEFX_GATERV_BAL, EMEFX_GATERV_LEVEL}},
    {EMEFX_TYPE_CHOSDLY,
     {EMEFX_CHOSDLY_CHO_RATE_HZ, EMEFX_CHOSDLY_CHO_BAL, EMEFX_CHOSDLY_DLY_FBK, EMEFX_CHOSDLY_DLY_BAL}},
    {EMEFX_TYPE_FLGSDLY,
     {EMEFX_FLGSDLY_FLG_RATE_HZ, EMEFX_FLGSDLY_FLG_FBK, EMEFX_FLGSDLY_FLG_BAL, EMEFX_FLGSDLY_DLY_FBK,
      EMEFX_FLGSDLY_DLY_BAL}},
    {EMEFX_TYPE_CHOSFLG,
     {EMEFX_CHOSFLG_CHO_RATE_HZ, EMEFX_CHOSFLG_CHO_BAL, EMEFX_CHOSFLG_FLG_RATE_HZ, EMEFX_CHOSFLG_FLG_FBK,
      EMEFX_CHOSFLG_FLG_BAL}},
};

// The switches that tie a type's LFOs to the clock. They are all turned on together, so their
// order does not matter.
const TypeParams kRateSwitches[] = {
    {EMEFX_TYPE_STEPPH, {EMEFX_STEPPH_RATE_SYNC, EMEFX_STEPPH_S_RATE_SYNC}},
    {EMEFX_TYPE_MTPH, {EMEFX_MTPH_RATE_SYNC}},
    {EMEFX_TYPE_STEPFLG, {EMEFX_STEPFLG_RATE_SYNC, EMEFX_STEPFLG_S_RATE_SYNC}},
    {EMEFX_TYPE_HEXCHO, {EMEFX_HEXCHO_RATE_SYNC}},
    {EMEFX_TYPE_TRECHO, {EMEFX_TRECHO_CHO_RATE_SYNC, EMEFX_TRECHO_TRE_RATE_SYNC}},
    {EMEFX_TYPE_XFCHO, {EMEFX_XFCHO_RATE_SYNC}},
    {EMEFX_TYPE_THRDSFLG, {EMEFX_THRDSFLG_RATE_SYNC, EMEFX_THRDSFLG_S_RATE_SYNC}},
    {EMEFX_TYPE_BANDSFLG,
     {EMEFX_BANDSFLG_LO_RATE_SYNC, EMEFX_BANDSFLG_LO_S_RATE_SYNC, EMEFX_BANDSFLG_HI_RATE_SYNC,
      EMEFX_BANDSFLG_HI_S_RATE_SYNC}},
    {EMEFX_TYPE_MODDLY, {EMEFX_MODDLY_RATE_SYNC}},
    {EMEFX_TYPE_CHOSFLG, {EMEFX_CHOSFLG_CHO_RATE_SYNC, EMEFX_CHOSFLG_FLG_RATE_SYNC}},
};

// Adds to the rig a view of the whole coefficient state, so that two ways of reaching a setting
// can be compared without running a signal.
class WiredRig : public MfxRig {
 public:
  using MfxRig::MfxRig;

  // A synced rate or time ignores its free value, which lies between its switch and its note.
  void Unsync(int param) {
    // The neighbours are looked up by number, so the parameter must have one on either side in the
    // table.
    const ParamDescExt& before = SoundParamTable.TypedDesc(param - 1);
    // Both neighbours have to match: a maximum of 1 marks the switch and one of 21 the note. Other
    // parameters, such as a feedback or a balance, are left alone.
    if (before.maximum == 1 && SoundParamTable.TypedDesc(param + 1).maximum == 21) Set(param - 1, 0);
  }

  // Destinations count from 1, so the highest value of the parameter that selects one is also
  // their number.
  int DestinationCount() { return SoundParamTable.TypedDesc(run().first).maximum; }

  std::vector<double> Words() {
    std::vector<double> words;
    // Indexes the program has no coefficient for are skipped. The order is fixed, so snapshots of
    // the same rig can be compared element by element.
    for (int index = 0; index < fx::kCoefCount; ++index) {
      if (slot().program().HasCoef(index)) words.push_back(coef(index));
    }
    return words;
  }
};

TEST(WiredTypes, EachDestinationDoesWhatItsParameterDoes) {
  for (const auto& [type, params] : kDestinations) {
    WiredRig rig(type);
    EXPECT_EQ(rig.DestinationCount(), std::ssize(params)) << type;
    for (int i = 0; i < std::ssize(params); ++i) {
      const ParamDescExt& range = SoundParamTable.TypedDesc(params[i]);
      // This has to come before the snapshots, or a synced rate would give the same words at both
      // ends of its range.
      rig.Unsync(params[i]);
      rig.Set(params[i], range.maximum);
      const std::vector<double> atMaximum = rig.Words();
      rig.Set(params[i], range.minimum);
      // Without a difference between the two ends, the comparison below would pass even for a
      // destination that does nothing.
      EXPECT_NE(rig.Words(), atMaximum) << type << " " << i + 1;
      rig.Assign(0, i + 1);
      rig.Control(0, 32767);
      // From the minimum, a full control must cover the whole range and give exactly the words
      // that the parameter gives at its maximum.
      EXPECT_EQ(rig.Words(), atMaximum) << type << " " << i + 1;
      // The control is released before it moves to the next destination. Parameters already
      // checked stay at their minimum, which is the same in both later snapshots and so does not
      // disturb them.
      rig.Control(0, 0);
    }
  }
}

TEST(WiredTypes, AClockTickBringsSyncedLfosIntoStepWhereverTheyWere) {
  for (const auto& [type, switches] : kRateSwitches) {
    // Named captures, as the clang of the tidy pass cannot yet capture structured bindings.
    const auto play = [&, type = type, &switches = switches](double secondsBefore, bool tick) {
      // A new rig for each call leaves the time before the tick, and the tick itself, as the only
      // differences between the outputs.
      MfxRig rig(type);
      for (int sync : switches) rig.Set(sync, 1);
      // Silence lets the LFOs advance while no sound is fed into the delay lines that could tell
      // the runs apart later.
      rig.Run(Silence(secondsBefore));
      if (tick) rig.ClockTick();
      rig.Run(Silence(0.6));  // Long enough for every step clock to take a new phase.
      return rig.Run(Noise(0.1, 0.6)).left;
    };
    const Signal aligned = play(0.05, true);
    // The ticks come 0.05 and 0.12 s after the start, so the LFOs are at different phases until
    // the tick aligns them.
    EXPECT_LT(MaxDifference(aligned, play(0.12, true)), 0.002) << type;
    // The same wait without a tick must sound different. This shows that the phase is audible in
    // this type, and that the agreement above comes from the tick.
    EXPECT_GT(MaxDifference(aligned, play(0.12, false)), 0.01) << type;
  }
}

}  // namespace
}  // namespace qvl::test
