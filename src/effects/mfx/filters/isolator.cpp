// The isolator: three steep bands, each with its own level.
#include "effects/dsp/coef_lists.h"
#include "effects/mfx/filters/family.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// Each slope is two equal biquads, five words apart.
struct CrossoverCoefs {
  int belowLower, aboveLower, belowUpper, aboveUpper;

  constexpr CoefList<40> List() const {
    const auto slope = [](int first) { return Joined(BiquadAt(first), BiquadAt(first + 5)); };
    return Joined(slope(belowLower), slope(aboveLower), slope(belowUpper), slope(aboveUpper));
  }
};

struct ChannelCoefs {
  CrossoverCoefs crossover;
  int lowLevel, midLevel, highLevel;
  int lowCancel, midCancel;
  int boost, level;
  LastTerm shelfOrder;
  Store boostStore;  // How the boost word is kept before it is used.
};

constexpr ChannelCoefs kLeft = {{172, 190, 203, 221},     141,          144, 147, 305, 307, 160, 328,
                                LastTerm::kPreviousInput, Store::kNoisy};
constexpr ChannelCoefs kRight = {{239, 257, 270, 288}, 150,          153, 156, 331, 333, 165, 354,
                                 LastTerm::kInput,     Store::kPlain};

// 12 dB up below 130 Hz.
class BoostShelf {
 public:
  double Run(double x, LastTerm last) {
    const double kept = output_ + Q15(-620) * output_;
    const double now = 2 * Q15(16846) * x;
    const double before = Q15(-31222) * input_;
    const double y = last == LastTerm::kInput ? kept + before + now : kept + now + before;
    input_ = Saturate(x);
    output_ = Saturate(y);
    return y;
  }

 private:
  double input_ = 0;
  double output_ = 0;
};

struct Bands {
  double low, mid, high;
};

// 24 dB an octave, and a DC blocker.
class Slope {
 public:
  enum Kind { kLowPass, kHighPass };

  Slope(TrqDspSim& dsp, int first, Kind kind)
      : first_(dsp, BiquadAt(first), kind == kHighPass ? 2 : 1),
        second_(dsp, BiquadAt(first + 5), kind == kHighPass ? 2 : 1),
        dcBlocker_(dsp) {}

  double Run(double x) { return dcBlocker_.Run(second_.Run(first_.Run(x)), kDcBlocker); }

 private:
  Biquad first_, second_;
  SectionState dcBlocker_;
};

class Channel {
 public:
  Channel(TrqDspSim& dsp, const ChannelCoefs& coefs)
      : dsp_(dsp), coefs_(coefs), boostNoise_(dsp.BindNoise(coefs.boostStore)) {
    for (int index : {coefs.lowCancel, coefs.midCancel, coefs.boost, coefs.level}) dsp.BindCoef(index);
  }

  // The crossover works on four times the signal, so anything above a quarter of full scale clips. The bands are
  // returned as kept, with the block noise.
  Bands Split(double in) {
    const double x = Saturate(4 * in);
    return {dsp_.Noisy(belowLower_.Run(x)), dsp_.Noisy(belowUpper_.Run(aboveLower_.Run(x))),
            dsp_.Noisy(aboveUpper_.Run(x))};
  }

  // Adding the other channel's negated band to this one cancels what stands in the centre. The negated bands are
  // words of their own, kept with the block noise.
  double Mix(Bands own, Bands other) {
    const double low = 0.25 * Saturate(own.low + dsp_.coef(coefs_.lowCancel) * dsp_.Noisy(-other.low));
    const double mid = 0.25 * Saturate(own.mid + dsp_.coef(coefs_.midCancel) * dsp_.Noisy(-other.mid));
    const double high = 0.25 * own.high;
    const double sum = 2 * (midLevel_.Follow() * mid + lowLevel_.Follow() * low + highLevel_.Follow() * high);
    const double boosted = shelf_.Run(sum, coefs_.shelfOrder);
    const double boost = Saturate(dsp_.coef(coefs_.boost) + boostNoise_);
    return (boost * boosted + (1 - boost) * Saturate(sum)) * dsp_.coef(coefs_.level);
  }

 private:
  TrqDspSim& dsp_;
  const ChannelCoefs coefs_;
  const double& boostNoise_;
  Slope belowLower_{dsp_, coefs_.crossover.belowLower, Slope::kLowPass};
  Slope aboveLower_{dsp_, coefs_.crossover.aboveLower, Slope::kHighPass};
  Slope belowUpper_{dsp_, coefs_.crossover.belowUpper, Slope::kLowPass};
  Slope aboveUpper_{dsp_, coefs_.crossover.aboveUpper, Slope::kHighPass};
  Smoother lowLevel_{dsp_, coefs_.lowLevel};
  Smoother midLevel_{dsp_, coefs_.midLevel};
  Smoother highLevel_{dsp_, coefs_.highLevel};
  BoostShelf shelf_;
};

class CDSP_mfx_isolate final : public CInternalMfx<CDSP_mfx_isolate> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const Bands left = left_.Split(in.left);
    const Bands right = right_.Split(in.right);
    return {left_.Mix(left, right), right_.Mix(right, left)};
  }

 private:
  Channel left_{*this, kLeft};
  Channel right_{*this, kRight};
};

class CMfxISOLATEPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kIsolate);
    ControlBand(EMEFX_ISOLATE_LO_LEVEL, {kLeft.lowLevel, kRight.lowLevel});
    ControlBand(EMEFX_ISOLATE_MID_LEVEL, {kLeft.midLevel, kRight.midLevel});
    ControlBand(EMEFX_ISOLATE_HI_LEVEL, {kLeft.highLevel, kRight.highLevel});
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      dsp().WriteFixedCoefSetByRate(channel.crossover.List());
      WireSwitched(EMEFX_ISOLATE_LO_AP_SW,
                   [this, channel](int amount) { dsp().WriteCoefSigned127(channel.lowCancel, amount, false); });
      WireSwitched(EMEFX_ISOLATE_MID_AP_SW,
                   [this, channel](int amount) { dsp().WriteCoefSigned127(channel.midCancel, amount, false); });
      WireSwitched(EMEFX_ISOLATE_BOOST_SW,
                   [this, channel](int amount) { dsp().WriteCoefConvexCurve(channel.boost, amount); });
    }
    WireLevel(EMEFX_ISOLATE_LEVEL, {kLeft.level, kRight.level});
  }

 private:
  void ControlBand(int param, SideCoefs levels) {
    Control(param, [this, levels](int level) {
      for (int coef : {levels.left, levels.right}) dsp().WriteCoefExpCurveA(coef, level);
    });
  }

  // The amount is the parameter after its switch, and counts as 0 while that is off.
  template <typename Write>
  void WireSwitched(int switchParam, Write write) {
    Wire(switchParam + 1, [this, switchParam, write](int amount) { write(Value(switchParam) != 0 ? amount : 0); },
         {switchParam});
  }
};

}  // namespace

void AddIsolator(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_isolate>(MfxProgramId::kIsolate);
  registry.AddType<CMfxISOLATEPrm>(EMEFX_TYPE_ISOLATE);
}

}  // namespace qvl::fx::filters
