// The record player: a worn groove, surface noise, an unsteady turntable and a narrow band.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/noise_generators.h"
#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/wired_prm.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// Each channel distorts its input, adds surface noise and writes the sum to a delay line, then
// reads the line back at a wandering lag and narrows its band. One random source feeds both the
// hiss and the random part of the lag. The lag and the clicks are worked out once a sample, before
// the channels run, because both sides share them; the dry signal is mixed in afterwards. The
// parameter class keeps no audio state: it turns user values into the coefficients that the audio
// class reads through the same index constants.
constexpr MixCoefs kMix = {141, 144};
constexpr int kNoiseLevel = 147;
constexpr int kDistortion = 158;
constexpr int kDiscRate = 223;
constexpr int kDust = 229;
constexpr int kScratch = 230;
constexpr int kWowDepth = 257;
constexpr int kFlutterDepth = 272;
constexpr int kRandomDepth = 292;
constexpr int kNarrowness = 306;

struct ChannelCoefs {
  int line, hiss, level;
};
constexpr ChannelCoefs kLeft = {kMfxRegion, 236, 374};
// The lines lie 16384 words apart. The weights in Turntable::Next() sum to about 1.23 and each
// follower stays within 0.5, so the lag stays under about 1270 samples and one line is not read
// into the other.
constexpr ChannelCoefs kRight = {kMfxRegion + 0x4000, 243, 375};

// What a rate word adds to a phase: 2.69 Hz for a word of 1.
constexpr double kRateUnit = 0x1p-13;

// Zero counts as positive, so a phase passed through here gives a square wave of just two levels.
constexpr double Sign(double x) { return x >= 0 ? kUnity : -kUnity; }

// Crackle from the steps of two slow square waves, and a scratch that comes round with the disc.
class Clicks {
 public:
  explicit Clicks(TrqDspSim& dsp) : dsp_(dsp), crackle_(dsp), scratch_(dsp) {
    dsp.BindCoef(kDiscRate, Q15(9130));  // 45 turns a minute, until the set-up writes it.
    for (int index : {kDust, kScratch}) dsp.BindCoef(index);
  }

  double Next() {
    const double blend = fast_;
    slow_ = WrapUnit(slow_ + Q15(4864) * kRateUnit);
    fast_ = WrapUnit(fast_ + Q15(6400) * kRateUnit);
    disc_ = WrapUnit(disc_ + dsp_.coef(kDiscRate) * kRateUnit);

    // When both waves have the same sign the blend cancels out and the level is 0.3125 times that
    // sign. When they differ it drifts with the fast phase: fast positive and slow negative gives
    // 0.3125 * (1 - 2 * blend).
    const double steps = Q15(10240) * (Sign(fast_) - blend * Sign(fast_) + blend * Sign(slow_));
    const double crackle = dsp_.Noisy(crackle_.Run(steps, {Q15(32256), Q15(-32256), Q15(31744)}, LastTerm::kInput));
    // The ramp jumps by 1 when disc_ wraps from 1 to -1, once a turn. The first two weights are
    // equal and opposite, so it is mainly this jump that comes through.
    const double scratch = scratch_.Run(-0.5 * disc_, {Q15(30720), Q15(-30720), Q15(28672)}, LastTerm::kInput);
    const double clicks = dsp_.coef(kScratch) * scratch + dsp_.coef(kDust) * crackle - average_;
    // Follows the sum by 1/512 of the difference per sample. Taking it off above removes a
    // standing offset.
    average_ = dsp_.Noisy(average_ + Q15(64) * clicks);
    return dsp_.Noisy(clicks);  // The crackle and the clicks are mixed as kept, with the block noise.
  }

 private:
  const TrqDspSim& dsp_;
  double slow_ = 0, fast_ = 0, disc_ = 0;
  SectionState crackle_, scratch_;
  double average_ = 0;
};

// How far the stylus lags, in units of 2048 samples: wow at 1.1 Hz, flutter at 10 Hz and a random walk at 20 Hz.
class Turntable {
 public:
  explicit Turntable(TrqDspSim& dsp) : dsp_(dsp) {
    for (int depth : {kWowDepth, kFlutterDepth, kRandomDepth}) dsp.BindCoef(depth);
  }

  double Next(double random) {
    const bool wasHigh = clock_ >= 0;
    clock_ = WrapUnit(16 * Q15(15214) * kRateUnit + clock_);
    // The clock only rises, so it goes from high to negative just at its wrap. That gives one new
    // random value per period, held in between.
    if (wasHigh && clock_ < 0) held_ = random;

    // The followers close 1/8192, about 1/683 and about 1/5461 of the distance per sample, so a
    // new depth or a newly held value glides in instead of making the lag jump.
    Follow(wow_, dsp_.coef(kWowDepth) * Swing(wowPhase_, Q15(13527)), Q15(4));
    Follow(flutter_, dsp_.coef(kFlutterDepth) * Swing(flutterPhase_, 4 * Q15(30433)), Q15(48));
    // With quarter() at 0.25, a held value from -1 to 1 becomes 0 to 0.5. That is the range of
    // Swing(), so the lag does not turn negative.
    Follow(walk_, dsp_.coef(kRandomDepth) * (0.25 * held_ + dsp_.quarter()), Q15(6));
    return Q15(14336) * wow_ + Q15(1536) * flutter_ + Q15(24576) * walk_;
  }

 private:
  // A sine of two parabolas, from 0 to 0.5.
  static double Swing(double& phase, double rate) {
    // The result uses the phase from before the step. A phase of 0.5 gives -0.5 * 0.5 + 0.25 = 0,
    // and a phase of -0.5 wraps to 0.5 * 0.5 + 0.25 = 0.5.
    const double previous = std::exchange(phase, WrapUnit(phase + rate * kRateUnit));
    return WrapUnit(previous - 1) * AbsSaturate(previous) + 0.25;
  }

  static void Follow(double& value, double target, double rate) { value += (target - value) * rate; }

  const TrqDspSim& dsp_;
  double wowPhase_ = 0, flutterPhase_ = 0, clock_ = 0;
  double held_ = 0;
  double wow_ = 0, flutter_ = 0, walk_ = 0;
};

class Channel {
 public:
  Channel(TrqDspSim& dsp, const ChannelCoefs& coefs) : dsp_(dsp), line_(coefs.line), stylus_(dsp) {}

  double Run(double x, double noise, double lag) {
    const double played = Saturate(stylus_.Read(WordsToPosition(2) + lag / 256 + WordsToPosition(line_)));
    // The noise goes into the line together with the music, so it wobbles and loses its band edges
    // in the same way.
    dsp_.WriteDelay(line_, Saturate(Wear(x) + noise));
    return Saturate(0.5 * Band(0.5 * played));
  }

 private:
  // Clips, and bends the positive half-wave towards its square.
  double Wear(double x) const {
    const double driven = Saturate(16 * dsp_.quarter() * x);
    const double amount = dsp_.coef(kDistortion);
    // For a negative sample the two amount terms cancel. With an amount of 0.5, a driven 0.5
    // becomes 0.5 - 0.25 + 0.125 = 0.375, while 0 and 1 stay where they are.
    return driven - amount * driven + amount * (driven >= 0 ? driven * driven : driven);
  }

  // A low-pass into a high-pass. As they close in, both grow resonant.
  double Band(double x) {
    // Runs from 0 (widest) to about 0.992. At 44.1 kHz the upper edge then moves from about 7350
    // to 1030 Hz and the lower one from about 7 to 225 Hz, while the feedback goes from -1 to
    // about -0.26, which damps less.
    const double narrowness = dsp_.coef(kNarrowness);
    const double one = 2 * dsp_.half();
    const double feedback = Q15(24576) * narrowness - one;
    upperEdge_.Run(dsp_, x, one - Q15(28160) * narrowness, feedback);
    // Takes the low-pass state that the call above has just updated, so the two calls must keep
    // this order.
    return lowerEdge_.Run(dsp_, upperEdge_.low, 1.0 / 1024 + narrowness / 32, feedback);
  }

  struct Edge {
    // Returns the high-pass.
    double Run(const TrqDspSim& dsp, double x, double frequency, double feedback) {
      const double next = frequency * band + low;
      const double high = feedback * band - next + x;
      low = dsp.Noisy(next);
      band = dsp.Noisy(band + frequency * high);
      return high;
    }

    double low = 0, band = 0;
  };

  TrqDspSim& dsp_;
  const int line_;
  InterpolatedTap stylus_;
  Edge upperEdge_, lowerEdge_;
};

class CDSP_mfx_phono final : public CInternalMfx<CDSP_mfx_phono> {
 public:
  explicit CDSP_mfx_phono(const ProgramSite& site) : CInternalMfx(site) {
    BindCoef(kNarrowness, Q15(32512));  // As a range of 0, until the set-up writes it.
    for (int index : {kDistortion, kLeft.hiss, kRight.hiss, kLeft.level, kRight.level}) BindCoef(index);
  }

  Stereo Tick(Stereo in) {
    // Runs before Next(), so the hiss is drawn from the word kept at the previous sample.
    hiss_ = Noisy(hiss_ + (Q15(12288) * random_.value() - hiss_) * 0.5);
    const double lag = turntable_.Next(random_.Next(half() * Q15(30720)));
    const double clicks = clicks_.Next();
    const Stereo surface = {clicks + coef(kLeft.hiss) * hiss_, clicks + coef(kRight.hiss) * hiss_};
    const Stereo noise = noiseLevel_.Follow() * (surface * kInverseHeadroom);

    const Stereo played = {left_.Run(in.left, noise.left, lag), right_.Run(in.right, noise.right, lag)};
    const Stereo mix = mix_.Run(in, played);
    return {coef(kLeft.level) * mix.left, coef(kRight.level) * mix.right};
  }

 private:
  CoupledNoise random_{*this, {Q15(-18688), Q15(14336), 2 * Q15(14080)}};
  double hiss_ = 0;
  Clicks clicks_{*this};
  Turntable turntable_{*this};
  Channel left_{*this, kLeft};
  Channel right_{*this, kRight};
  Smoother noiseLevel_{*this, kNoiseLevel};
  DryWetMix mix_{*this, kMix};
};

// 33 1/3, 45 and 78 turns a minute.
constexpr Table<3> kDiscRates = {{6763, 9130, 15826}};

class CMfxPHONOPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kPhono);
    WireLevel(EMEFX_PHONO_DIST, {kDistortion});
    Wire(EMEFX_PHONO_RANGE, [this](int range) { dsp().WriteCoefScaled256(kNarrowness, 127 - range); });
    // The disc value is used directly as an index, so it must be 0 to 2.
    Wire(EMEFX_PHONO_DISC, [this](int disc) { dsp().WriteCoef(kDiscRate, kDiscRates[disc]); });
    WireLevel(EMEFX_PHONO_SCRATCH, {kScratch});
    WireLevel(EMEFX_PHONO_DUST, {kDust});
    WireLevel(EMEFX_PHONO_HISS, {kLeft.hiss, kRight.hiss});
    ControlLevel(EMEFX_PHONO_TOTAL_NS, kNoiseLevel);
    Control(EMEFX_PHONO_TOTAL_WF, [this](int total) { WriteWobble(total); },
            {EMEFX_PHONO_WOW, EMEFX_PHONO_FLT, EMEFX_PHONO_RANDOM});
    ControlBalance(EMEFX_PHONO_BAL, kMix);
    WireLevel(EMEFX_PHONO_LEVEL, {kLeft.level, kRight.level});
  }

 private:
  void WriteWobble(int total) const {
    // With both values at 127 the product is 2 * 127 * 127 = 32258, which still fits a signed
    // 16-bit word. A total of 0 stills all three movements.
    dsp().WriteCoef(kWowDepth, 2 * Value(EMEFX_PHONO_WOW) * total);
    dsp().WriteCoef(kFlutterDepth, 2 * Value(EMEFX_PHONO_FLT) * total);
    dsp().WriteCoef(kRandomDepth, 2 * Value(EMEFX_PHONO_RANDOM) * total);
  }
};

}  // namespace

void AddRecordPlayer(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_phono>(MfxProgramId::kPhono);
  registry.AddType<CMfxPHONOPrm>(EMEFX_TYPE_PHONO);
}

}  // namespace qvl::fx::filters
