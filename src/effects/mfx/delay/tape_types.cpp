#include <cmath>

#include "effects/mfx/delay/tape.h"
#include "effects/mfx/wired_prm.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::tape {
namespace {

// The more heads sound, the less of each is heard and fed back.
struct Mode {
  Words<3> heads;
  int shiftCode;
  int feedback;
};

constexpr Table<7, Mode> kModes = {{{{{16384, 0, 0}, 1, 16384},
                                     {{0, 16384, 0}, 1, 16384},
                                     {{0, 0, 16384}, 1, 16384},
                                     {{23040, 23040, 0}, 0, 11702},
                                     {{23040, 0, 23040}, 0, 11702},
                                     {{0, 23040, 23040}, 0, 11702},
                                     {{19712, 19712, 19712}, 0, 9102}}}};

constexpr Table<6> kSaturations = {{0, -6656, -13056, -19712, -26112, -32768}};

class CMfxVQ514Prm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kVq514);
    WriteMotorRate(kFullWord, 255);
    Wire(EMEFX_VQ514_MODE, [this](int mode) { WriteHeads(kModes[mode]); });
    Control(EMEFX_VQ514_RP_RATE, [this](int rate) { dsp().WriteCoefScaled256(kSlowness, 127 - rate); });
    Wire(EMEFX_VQ514_RP_RATE, [this](int) { SlowMotorAfterABlock(); });
    Control(EMEFX_VQ514_INTENS, [this](int intensity) { WriteFeedback(intensity); }, {EMEFX_VQ514_MODE});
    for (const EqCoefs& tone : {kTone.left, kTone.right}) {
      Wire(EMEFX_VQ514_BASS, [this, tone](int gain) { dsp().WriteEqGainC(tone.low, gain); });
      Wire(EMEFX_VQ514_TREBLE, [this, tone](int gain) { dsp().WriteEqGainD(tone.high, gain); });
    }
    WirePan(EMEFX_VQ514_PAN_S, kHeads[0].pan);
    WirePan(EMEFX_VQ514_PAN_M, kHeads[1].pan);
    WirePan(EMEFX_VQ514_PAN_L, kHeads[2].pan);
    Wire(EMEFX_VQ514_DIST, [this](int amount) { dsp().WriteCoef(kSaturation, kSaturations[amount]); });
    Wire(EMEFX_VQ514_WF_RATE, [this](int rate) { WriteWowRate(rate); });
    Wire(EMEFX_VQ514_WF_DEPTH, [this](int depth) { dsp().WriteCoef(kWowDepth, 64 * depth); });
    ControlLevel(EMEFX_VQ514_ECHO_LEV, kMix.wet);
    ControlLevel(EMEFX_VQ514_DIRECT_LEV, kMix.dry);
    WireLevel(EMEFX_VQ514_LEVEL, {kTone.left.level, kTone.right.level});
  }

 private:
  // The tape takes its first speed within a block, and any later one over about a second. The wait has a wire of its
  // own, because a control writes the speed on the audio thread.
  void SlowMotorAfterABlock() const {
    timing().WaitDspSettle(1);
    WriteMotorRate(0, 192);
  }

  void WriteMotorRate(int coarse, int fine) const {
    dsp().WriteCoef(kMotorRate.coarse, coarse);
    dsp().WriteCoef(kMotorRate.fine, fine);
  }

  void WriteHeads(const Mode& mode) const {
    for (size_t i = 0; i < kHeads.size(); ++i) dsp().WriteCoefShifted(kHeads[i].level, mode.heads[i], mode.shiftCode);
  }

  void WriteFeedback(int intensity) const {
    dsp().WriteCoef(kHeadCountGain, kModes[Value(EMEFX_VQ514_MODE)].feedback);
    dsp().WriteCoefLinear160(kIntensity, intensity);
  }

  // From 0.2 to 40 new values a second, in equal ratios. The shift keeps the word within 16 bits.
  void WriteWowRate(int rate) const {
    const double value = 1217.395 * std::pow(200, rate / 127.0);
    const int shiftCode = rate <= 78 ? 0 : rate <= 95 ? 1 : rate <= 112 ? 2 : 4;
    dsp().WriteCoefShifted(kWowRate, Round(value / (1 << shiftCode)), shiftCode);
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) { registry.AddType<CMfxVQ514Prm>(EMEFX_TYPE_VQ514); }

}  // namespace qvl::fx::tape
