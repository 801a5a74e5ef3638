// The speaker simulator.
#include "effects/mfx/drive/family.h"
#include "effects/mfx/drive/speaker.h"
#include "effects/mfx/mfx_program.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

constexpr int kLevel = 141;
constexpr MixCoefs kMix = {.dry = 147, .wet = 144};
// The first words are 48 apart and a speaker spans 44, so the two sets do not overlap. The
// reflection lines start 0xE000 apart, and each side has its own line and tap words.
constexpr SpeakerCoefs kLeft = SpeakerAt(157, kMfxRegion, 13, 15);
constexpr SpeakerCoefs kRight = SpeakerAt(205, kMfxRegion + 0xE000, 14, 16);

class CDSP_mfx_spsim final : public CInternalMfx<CDSP_mfx_spsim> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    // The level scales dry and wet alike, since it comes after the mix. Only the wet side is
    // saturated ahead of it.
    return mix_.Run(in, Saturate({left_.Run(in.left), right_.Run(in.right)})) * level_.Follow();
  }

 private:
  // Only the left speaker feeds its reflection with the block noise.
  Speaker left_{*this, kLeft, kDcBlocker, Store::kNoisy};
  Speaker right_{*this, kRight, kDcBlocker};
  DryWetMix mix_{*this, kMix};
  Smoother level_{*this, kLevel};
};

class CMfxSPSIMPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    dsp().LoadAddressWords({{kLeft.lineWord, kLeft.line}, {kRight.lineWord, kRight.line}});
    SelectProgram(MfxProgramId::kSpsim);
    Wire(EMEFX_SPSIM_SP_TYPE, [this](int speaker) { WriteSpeaker(speaker); });
    Wire(EMEFX_SPSIM_MIC_SETTING, [this](int position) {
      // Both channels get the same entry. The table has three, so the position has to be 0, 1 or
      // 2.
      for (int coef : {kLeft.position, kRight.position}) dsp().WriteCoef(coef, kMicrophonePositions[position]);
    });
    ControlWord(EMEFX_SPSIM_MIC_LEVEL, &CDspBlockAccess::WriteCoefScaled256, kMix.wet);
    ControlWord(EMEFX_SPSIM_DIRECT_LEVEL, &CDspBlockAccess::WriteCoefScaled256, kMix.dry);
    ControlLevel(EMEFX_SPSIM_LEVEL, kLevel);
  }

 private:
  void WriteSpeaker(int speaker) const {
    // The mute needs a name to last to the end of the function. It covers both 38-word sets and
    // the 30 ms wait, so no half-written filter is heard, and the sound returns only after the
    // settling time.
    const ScopedMute mute = Mute();
    for (const SpeakerCoefs& channel : {kLeft, kRight}) dsp().WriteFilterSetByRate16(channel.List(), speaker);
    timing().WaitDspSettleMs(30);
  }
};

}  // namespace

void AddSpeakerSimulator(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_spsim>(MfxProgramId::kSpsim);
  registry.AddType<CMfxSPSIMPrm>(EMEFX_TYPE_SPSIM);
}

}  // namespace qvl::fx::drive
