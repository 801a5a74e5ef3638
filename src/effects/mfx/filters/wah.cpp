// The wah: a resonant filter that follows a manual position, the touch of the playing and an LFO.
#include "effects/dsp/coef_lists.h"
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/position.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/output_stages.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

constexpr int kLevel = 141;
constexpr int kManual = 144;
constexpr SectionCoefs kFirstDetector = SectionAt(156);
constexpr SectionCoefs kSecondDetector = SectionAt(159);
constexpr int kSensitivity = 166;
constexpr WideCoef kRate = WideAt(182);
constexpr int kRightPhase = 188;
constexpr StereoEqCoefs kOutputEq = StereoEqAt(303);
constexpr AlignCoefs kAlign = AlignAt(323);

// Indices of one channel's words, in the order in which a sample needs them: the sum that makes
// the position, the glide of the angle, the damping, and the filter with its output weights.
struct ChannelCoefs {
  int depth;
  int touchWeight, lfoWeight, offset;
  int glideGain, glidePole, frequencyScale;
  int dampingBase, dampingSlope, dampingScale;
  int feedback, lowWeight, bandWeight;
};

// The initializers go by position, so a field that is added or moved in ChannelCoefs has to be
// added or moved in both of these lists.
constexpr ChannelCoefs kLeft = {187, 194, 196, 199, 245, 246, 248, 252, 253, 255, 274, 282, 283};
constexpr ChannelCoefs kRight = {190, 209, 211, 214, 258, 259, 261, 265, 266, 268, 290, 298, 299};

// What the program holds until the set-up writes it: detectors that pass above an eighth of the sample rate, the
// weights of the upward polarity, and a frequency glide of 256 samples.
constexpr SectionValues kDetectorHighPass = {0.70710678, -0.70710678, 0.41421356};
constexpr double kOffset = -0.1;
// The gain and the pole add up to 1, so the glide settles on its input without scaling it: 1/256 +
// 255/256.
constexpr double kGlideGain = 0.00390625;
constexpr double kGlidePole = 0.99609375;
constexpr double kFrequencyScale = Q15(21845);

// How hard the input is played, from 0 to 1. It listens to the highs, where the attack of a note lies.
class TouchDetector {
 public:
  explicit TouchDetector(TrqDspSim& dsp)
      : dsp_(dsp),
        sensitivity_(dsp.BindCoef(kSensitivity)),
        first_(dsp, kFirstDetector, kDetectorHighPass),
        second_(dsp, kSecondDetector, kDetectorHighPass) {}

  // The envelope grows by a factor of about 1.024 a sample while the level is at least a tenth of
  // it, and otherwise shrinks by 0.99966. It therefore hovers near ten times a steady level: a
  // level of 0.05 holds it around 0.5, which is returned as 0.72. A rise from 0.1 to 1 takes some
  // 96 samples, a fall by half about 2,060.
  double Run(double x) {
    constexpr double kInputGain = 12.7841796875;
    constexpr double kRise = 2 * Q15(16782);
    constexpr double kFall = Q15(32757);
    const double level = Saturate(16 * sensitivity_ * AbsSaturate(second_.Run(first_.Run(x)) * kInputGain));
    const bool rising = level >= 0.1 * envelope_;
    // The added 2^-23 gets the envelope away from zero, where a product alone would stay for good.
    envelope_ = dsp_.Noisy(rising ? AbsSaturate(kRise * envelope_) + 0x1p-23 : kFall * envelope_);
    // Expands the quiet end: the lowest tenth of the envelope fills the lower half of the result.
    // The two lines meet at 0.1, where both give 0.5 to within a millionth, so the touch doesn't
    // jump there.
    return envelope_ < 0.1 ? 5 * envelope_ : envelope_ * 0.555555 + 0.444444;
  }

 private:
  const TrqDspSim& dsp_;
  const double& sensitivity_;
  FirstOrder first_, second_;
  double envelope_ = 0;
};

class Channel {
 public:
  Channel(TrqDspSim& dsp, const ChannelCoefs& coefs)
      : dsp_(dsp), coefs_(coefs), glide_(dsp, {coefs.glideGain, kGlideGain}, {coefs.glidePole, kGlidePole}) {
    // These words get the defaults of the upward polarity, the same state that
    // WritePolarity(false) sets.
    for (int index : {coefs.touchWeight, coefs.lfoWeight}) dsp.BindCoef(index, kUnity);
    dsp.BindCoef(coefs.offset, kOffset);
    dsp.BindCoef(coefs.frequencyScale, kFrequencyScale);
    for (int index : {coefs.depth, coefs.dampingBase, coefs.dampingSlope, coefs.dampingScale, coefs.feedback,
                      coefs.lowWeight, coefs.bandWeight}) {
      dsp.BindCoef(index);
    }
  }

  // The weighted LFO, the weighted touch, the manual position and the offset make one position,
  // which is limited before it becomes an angle. The glide comes after that and smooths the angle
  // itself, so a jump in any of the sources reaches the filter as a slide. The filter gets the
  // scaled angle, while the damping is worked out from the unscaled one.
  double Run(double x, double manual, double touch, double triangle) {
    const double position = triangle * coef(coefs_.depth) * coef(coefs_.lfoWeight) + touch * coef(coefs_.touchWeight) +
                            manual + coef(coefs_.offset);
    const double angle = glide_.Run(Angle(LimitPosition(position)));
    return Filter(x, coef(coefs_.frequencyScale) * angle, Damping(angle));
  }

 private:
  double coef(int index) const { return dsp_.coef(index); }

  // Two octaves in each half of the travel: pi / 64, pi / 16 and pi / 4.
  static double Angle(double position) {
    // The upper line is four times as steep as the lower one, and both give 0.19635 at 0.5, so the
    // sweep has no step in the middle.
    return position < 0.5 ? 0.29452431 * position + 0.04908739 : 2 * 0.58904862 * position - 0.39269909;
  }

  double Damping(double angle) const {
    const double two = 4 * dsp_.half();
    // With `two` at 2 this is (angle - 1.1) * 2 * slope. The angle ends at pi / 4, about 0.785, so
    // the bracket stays negative: a positive slope takes damping away, and takes most at the low
    // end of the sweep.
    const double moving = (2.5 * angle * 0.4 - 0.55 * two) * 2 * coef(coefs_.dampingSlope);
    return Saturate(4 * coef(coefs_.dampingScale) * (moving + coef(coefs_.dampingBase) * two));
  }

  double Filter(double x, double frequency, double damping) {
    constexpr double kInputGain = 0.734375;
    constexpr double kDrive = 1.6;
    const double driven = Saturate(kDrive * (kInputGain * x));
    // The band's feedback and the sum of this input and the last are both scaled by the damping,
    // so the damping sets the input gain along with the resonance. `previous_` still holds the
    // last sample here and may only be replaced afterwards.
    const double force = damping * (coef(coefs_.feedback) * band_ + (previous_ + driven)) - low_;
    const double band = band_ + force * frequency;
    // Uses the new band value, not the stored one. The two integrators depend on this order, and
    // swapping it would change the filter's response.
    const double low = band * frequency + low_;
    previous_ = driven;
    band_ = dsp_.Noisy(band);
    low_ = dsp_.Noisy(low);
    // Each output is limited alone, so the sum of the two can exceed the range of either.
    return Saturate(16 * coef(coefs_.bandWeight) * band_) + Saturate(2 * coef(coefs_.lowWeight) * low);
  }

  const TrqDspSim& dsp_;
  const ChannelCoefs coefs_;
  OnePole glide_;
  double previous_ = 0;
  double band_ = 0;
  double low_ = 0;
};

class CDSP_mfx_wah final : public CInternalMfx<CDSP_mfx_wah> {
 public:
  // Tick() reads this word by its index, and no member binds it.
  explicit CDSP_mfx_wah(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kRightPhase); }

  // One manual position, one touch and one LFO phase drive both channels, and each source moves
  // once a sample. The touch is taken from the mono sum, so a note on one side moves both filters.
  // The left triangle is the size of the phase: -0.5 and 0.5 both give 0.5. The right one is
  // shifted by its own word.
  Stereo Tick(Stereo in) {
    const double manual = manual_.Follow();
    const double touch = touch_.Run(Mono(in));
    const double phase = lfo_.Next();
    return output_.Run({left_.Run(in.left, manual, touch, AbsSaturate(phase)),
                        right_.Run(in.right, manual, touch, Triangle(phase, coef(kRightPhase)))});
  }

 private:
  Smoother manual_{*this, kManual};
  TouchDetector touch_{*this};
  Lfo lfo_{*this, kRate, kAlign, /*defaultOffset=*/-1};
  Channel left_{*this, kLeft};
  Channel right_{*this, kRight};
  SmoothedOutputEq output_{*this, kOutputEq, kLevel};
};

class CMfxWAHPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kWah);
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      // Nine words a pass: three for each detector section and three of the channel's own. The
      // detectors serve both channels, so the second pass covers their words again.
      dsp().WriteFixedCoefSet9(
          Joined(kFirstDetector, kSecondDetector, channel.glideGain, channel.glidePole, channel.frequencyScale));
    }
    Wire(EMEFX_WAH_MODE, [this](int) { WriteMode(); });
    // WritePeak() looks up its pair by mode and peak together, so a change of mode has to bring it
    // up to date too.
    Wire(EMEFX_WAH_PEAK, [this](int) { WritePeak(); }, {EMEFX_WAH_MODE});
    Wire(EMEFX_WAH_POLARITY, [this](int down) { WritePolarity(down != 0); });
    ControlLevel(EMEFX_WAH_MANUAL, kManual);
    ControlLevel(EMEFX_WAH_SENS, kSensitivity);
    ControlRate(SyncedAt(EMEFX_WAH_RATE_SYNC), {kRate, kAlign});
    Control(EMEFX_WAH_DEPTH, [this](int depth) {
      for (int coef : {kLeft.depth, kRight.depth}) dsp().WriteCoefSweepCurve(coef, depth);
    });
    ControlWord(EMEFX_WAH_PHS, &CDspBlockAccess::WriteCoefDoubled, kRightPhase);
    WireEq(EMEFX_WAH_EQ_LO, kOutputEq);
    WireLevel(EMEFX_WAH_LEVEL, {kLevel});
  }

 private:
  // The filter rings when its structure changes, so the slot stays silent for a while.
  void WriteMode() const {
    // The mute lasts as long as this object, so it has to have a name and has to outlive the wait
    // at the end. Released earlier, it would let the ringing through.
    const ScopedMute mute = Mute();
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      // The mode picks the mix of band and low output, and also how the damping follows the angle.
      dsp().WriteFourWaySwitch({channel.bandWeight, channel.lowWeight, channel.dampingSlope, channel.dampingBase},
                               Value(EMEFX_WAH_MODE));
    }
    timing().WaitDspSettleMs(100);
  }

  void WritePeak() const {
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      dsp().WriteSwitchedPairFromTable(channel.dampingScale, channel.feedback, Value(EMEFX_WAH_MODE),
                                       Value(EMEFX_WAH_PEAK));
    }
  }

  // Downward turns both weights to -1 and the offset to 3277 / 32768, about 0.1. With the manual
  // at 0.5, a touch of 0.3 and no LFO, upward gives 0.5 + 0.3 - 0.1 = 0.7 and downward 0.5 - 0.3 +
  // 0.1 = 0.3.
  void WritePolarity(bool down) const {
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      for (int weight : {channel.touchWeight, channel.lfoWeight}) dsp().WriteCoef(weight, down ? -32768 : 32767);
      dsp().WriteCoef(channel.offset, down ? 3277 : -3277);
    }
  }
};

}  // namespace

void AddWah(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_wah>(MfxProgramId::kWah);
  registry.AddType<CMfxWAHPrm>(EMEFX_TYPE_WAH);
}

}  // namespace qvl::fx::filters
