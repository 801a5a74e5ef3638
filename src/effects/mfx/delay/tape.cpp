#include "effects/mfx/delay/tape.h"

#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::tape {
namespace {

constexpr int kWowLine = kMfxRegion;
constexpr int kHeadLine = kMfxRegion + 0x4000;

// In samples: a fixed part, and one that grows as the tape slows down.
struct HeadDistance {
  double fixed, atSlowest;
};
constexpr double kWowDistance = 0.662146 * 4096;
constexpr std::array<HeadDistance, 3> kHeadDistances = {
    {{0, 0.931311 * 4096}, {0.663223 * 4096, 0.934003 * 8192}, {0.31923 * 16384, 0.351126 * 32768}}};

constexpr Biquad::Values kBandLimit = {Q15(11197), Q15(22394), Q15(11197), Q15(-5447) / 2, Q15(-6572)};
constexpr Biquad::Values kLevelFilter = {Q15(2560), Q15(5120), Q15(2560), Q15(17664), Q15(-12544)};
constexpr SectionValues kFirstLowCut = {Q15(32628), Q15(-32628), Q15(32488)};  // 60 Hz
constexpr SectionValues kLowCut = {Q15(32582), Q15(-32582), Q15(32397)};       // 80 Hz

// Where a line is read, given the part of the distance that moves and the part that does not.
constexpr double TapPosition(int line, double moving, double fixedSamples) {
  return moving + WordsToPosition(line) + WordsToPosition(fixedSamples) + kShortestDelay;
}

// What the tape keeps of a signal: no lows, fewer highs the slower it runs, and a quarter of full scale at most.
class RecordHead {
 public:
  explicit RecordHead(TrqDspSim& dsp)
      : dsp_(dsp),
        saturation_(dsp.BindCoef(kSaturation)),
        bandLimit_(dsp, BiquadAt(173), /*b1Factor=*/1, kBandLimit),
        lowCuts_{{{dsp, SectionAt(178), kFirstLowCut}, {dsp, SectionAt(181), kLowCut}, {dsp, SectionAt(184), kLowCut}}},
        level_(dsp, BiquadAt(196), /*b1Factor=*/1, kLevelFilter) {}

  double Run(double in, double slowness) {
    double x = (in - dulled_) * (1.5 * dsp_.half() - 0.45 * slowness) + dulled_;
    dulled_ = dsp_.Noisy(x);
    x = bandLimit_.Run(x);
    for (FirstOrder& lowCut : lowCuts_) x = lowCut.Run(x);
    x = Saturate(4 * x);
    x += 2 * saturation_ * level_.output() * level_.output() * x;
    level_.Run(x);
    return 0.25 * dsp_.Noisy(x);
  }

 private:
  const TrqDspSim& dsp_;
  const double& saturation_;
  double dulled_ = 0;
  Biquad bandLimit_;
  std::array<FirstOrder, 3> lowCuts_;
  Biquad level_;
};

// The unsteadiness of the tape: random values, held and then smoothed.
class Wow {
 public:
  explicit Wow(TrqDspSim& dsp)
      : dsp_(dsp), rate_(dsp.BindCoef(kWowRate, 0.5)), depth_(dsp.BindCoef(kWowDepth, Q15(1536))) {}

  // The previous sample's drift, as a position.
  double Next() {
    StepRandom();
    phase_ = WrapUnit(phase_ + rate_ * 0x1p-13);
    if (phase_ < 0) {
      phase_ = 0;
      held_ = second_;
    }
    return std::exchange(drift_, held_ * depth_ * Q15(2) + drift_ * Q15(32766)) / 256;
  }

 private:
  // Two words that overflow into each other.
  void StepRandom() {
    const auto addTwice = [](double sum, double term) { return WrapUnit(WrapUnit(WrapUnit(sum) + term) + term); };
    const double first = addTwice(Q15(32512) * second_ + Q15(31744) * dsp_.half(), Q15(-32256) * first_);
    second_ = addTwice(2 * Q15(-32512) * first_, Q15(32000) * second_);
    first_ = first;
  }

  const TrqDspSim& dsp_;
  const double& rate_;
  const double& depth_;
  double first_ = 0, second_ = 0;
  double phase_ = 0;
  double held_ = 0;
  double drift_ = 0;
};

struct PlaybackHead {
  PlaybackHead(TrqDspSim& dsp, int index)
      : distance(kHeadDistances[index]),
        level(dsp.BindCoef(kHeads[index].level)),
        tap(dsp),
        pan(dsp, kHeads[index].pan) {}

  double Read(double slowness) {
    return Saturate(level *
                    tap.Read(TapPosition(kHeadLine, WordsToPosition(distance.atSlowest * slowness), distance.fixed)));
  }

  const HeadDistance distance;
  const double& level;
  InterpolatedTap tap;
  SideGains pan;
};

// The recording wavers through one line, and passes three heads on a second. All heads that sound feed back.
class CDSP_mfx_vq514 final : public CInternalMfx<CDSP_mfx_vq514> {
 public:
  explicit CDSP_mfx_vq514(const ProgramSite& site) : CInternalMfx(site) {
    for (int word : {kSlowness, kHeadCountGain, kIntensity}) BindCoef(word);
    BindCoef(kMotorRate.coarse, Q15(192));
  }

  Stereo Tick(Stereo in) {
    double played = 0;
    Stereo echo;
    for (PlaybackHead& head : heads_) {
      const double x = head.Read(slowness_);
      played += x;
      echo = echo + head.pan.Pan(x);
    }
    WriteDelay(kHeadLine, wowTap_.Read(TapPosition(kWowLine, wow_.Next(), kWowDistance)));

    slowness_ = Noisy(motorRate_.Get() * (2 * coef(kSlowness) * half() - slowness_) + slowness_);
    const double feedback = 2 * coef(kHeadCountGain) * std::exchange(played_, Saturate(played)) * coef(kIntensity);
    WriteDelay(kWowLine, recordHead_.Run(Mono(in) + feedback, slowness_));

    echo = Saturate(echo);
    return levels_.Run(mix_.Run(in, Saturate(Stereo{leftTone_.Run(echo.left), rightTone_.Run(echo.right)})));
  }

 private:
  WideValue motorRate_{*this, kMotorRate};
  double slowness_ = 0;
  RecordHead recordHead_{*this};
  Wow wow_{*this};
  InterpolatedTap wowTap_{*this};
  std::array<PlaybackHead, 3> heads_{{{*this, 0}, {*this, 1}, {*this, 2}}};
  double played_ = 0;
  ShelfPair leftTone_{*this, kTone.left};
  ShelfPair rightTone_{*this, kTone.right};
  DryWetMix mix_{*this, kMix};
  SideGains levels_{*this, {kTone.left.level, kTone.right.level}};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_vq514>(MfxProgramId::kVq514); }

}  // namespace qvl::fx::tape
