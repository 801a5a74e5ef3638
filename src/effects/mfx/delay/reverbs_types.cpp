/*
 * Connects the parameters of the reverb and the gated reverb to the words of their programs. Each
 * Setup loads one line's start address, selects the program, writes the gate word and then wires
 * the parameters. The reverb's type rewrites its whole network under a mute, while the gated
 * reverb's type sets just the tap gains and its time moves the taps.
 */
#include "effects/mfx/delay/reverbs.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::reverbs {
namespace {

// The words in the order in which the character writer fills them.
constexpr CoefList<52> kCharacterList = {
    163, 162, 164, 167,                                                              // Input
    168, 170, 171, 173, 174, 176, 177, 179, 189, 191, 193, 195, 206, 208, 210, 212,  // All-passes
    14,  27,  15,  28,  16,  29,  17,  30,                                           // Diffusers
    18,  31,  19,  32,  33,  34,  20,  35,  21,  36,  37,  38,                       // First loop
    22,  39,  23,  40,  41,  42,  24,  43,  25,  44,  45,  46,                       // Second loop
};

// The address word that the taps count from, and then theirs.
constexpr CoefList<25> kGateTapList = [] {
  // The run starts one word early to leave room for the base: 23 is replaced by 18, the tap line's
  // write address, and 24 to 47 remain for the 24 taps.
  auto list = CoefRun<25>(gaterv::kFirstTap - 1);
  list[0] = gaterv::kTapLine;
  return list;
}();

class ReverbPrm : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

 protected:
  // The pre-delay line starts at the region's start, so its end is counted from there.
  void WirePreDelay(int param, Line line) {
    Wire(param, [this, line](int time) { dsp().WriteAddressTimeCurve(line.end, kMfxRegion, time); });
  }
};

class CMfxRVPrm final : public ReverbPrm {
 public:
  using ReverbPrm::ReverbPrm;

  void Setup() override {
    using namespace rv;
    dsp().LoadAddressWords({{kDiffusers[0].line.write, kNetworkStart}});
    SelectProgram(MfxProgramId::kRv);
    // The program multiplies what it writes into its lines by the gate that this word belongs to.
    dsp().WriteCoefHalf(kGateOn);
    Wire(EMEFX_RV_TYPE, [this](int character) { WriteCharacter(character); });
    WirePreDelay(EMEFX_RV_DLY, kPreDelay);
    ControlWord(EMEFX_RV_TM, &CDspBlockAccess::WriteCoefScaled192, kLoopGain);
    // One parameter damps both loops, each through its own filter words.
    for (const Loop& loop : kLoops) WireDamping(EMEFX_RV_HF_DAMP, loop.damping);
    WireEq(EMEFX_RV_EQ_LO, kOutput.eq);
    ControlBalance(EMEFX_RV_BAL, kOutput.mix);
    WireLevel(EMEFX_RV_LEVEL, {kOutput.level});
  }

 private:
  // The old tail must not be heard through the new taps, so the lines are drained first.
  void WriteCharacter(int character) const {
    constexpr int kDrainCharacter = 8;
    constexpr int kVariant = 1;
    // The mute lasts until the end of the function, so it covers both table writes and the wait
    // between them.
    const ScopedMute mute = Mute();
    // Both calls fill the same 52 words, so nothing of the drain setting is left after the second.
    dsp().WriteTypeTableSet(kCharacterList, kDrainCharacter, kVariant);
    timing().WaitDspSettleMs(120);
    dsp().WriteTypeTableSet(kCharacterList, character, kVariant);
  }
};

class CMfxGATERVPrm final : public ReverbPrm {
 public:
  using ReverbPrm::ReverbPrm;

  void Setup() override {
    using namespace gaterv;
    dsp().LoadAddressWords({{kTapLine, kTapLineStart}});
    SelectProgram(MfxProgramId::kGaterv);
    dsp().WriteCoefHalf(kGateOn);
    // One row holds 24 gains, twelve for the left channel and then twelve for the right, in the
    // order of kTapGains.
    Wire(EMEFX_GATERV_TYPE, [this](int shape) { dsp().WriteGainRow24(kTapGains, shape); });
    WirePreDelay(EMEFX_GATERV_DLY, kPreDelay);
    Wire(EMEFX_GATERV_TM, [this](int time) { dsp().WriteTapPairSet(kGateTapList, time); });
    WireEq(EMEFX_GATERV_EQ_LO, kOutput.eq);
    ControlBalance(EMEFX_GATERV_BAL, kOutput.mix);
    ControlLevel(EMEFX_GATERV_LEVEL, kOutput.level);
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxRVPrm>(EMEFX_TYPE_RV);
  registry.AddType<CMfxGATERVPrm>(EMEFX_TYPE_GATERV);
}

}  // namespace qvl::fx::reverbs
