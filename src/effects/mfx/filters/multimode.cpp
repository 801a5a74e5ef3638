// The resonant multimode filter, swept by an LFO or played by a step sequencer.
#include "effects/dsp/wave_selector.h"
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/state_variable.h"
#include "effects/mfx/mfx_prm.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/step_prm.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// Runs two effects on one resonant stereo filter: in one an LFO moves the cutoff, in the other a
// step sequencer does. Each program works out a target frequency for the sample and hands it to
// the shared filter, which glides towards it and tunes both channels alike. A channel blocks DC,
// runs its cascade of sections, then applies gain and level. The parameter side mirrors this: a
// common template writes response, slope, resonance and output words, and two classes add what
// moves the cutoff. The template is tied to the same coefficient layout as its program, so the two
// have to match.
struct ChannelCoefs {
  CascadeCoefs cascade;
  int gain, level;
};

struct FilterCoefs {
  int attack, feedback, feedbackRate;
  std::array<ChannelCoefs, 2> channels;
};

// Everything is placed relative to the attack word. FilterAt(212) puts the feedback at 216 and its
// rate at 217, the cascades at 233 and 285, and the gain and level of the first channel at 270 and
// 271. The words of a cascade therefore have to fit into 37.
constexpr FilterCoefs FilterAt(int attack) {
  const auto channel = [](int first) { return ChannelCoefs{CascadeAt(first), first + 37, first + 38}; };
  return {attack, attack + 4, attack + 5, {channel(attack + 21), channel(attack + 73)}};
}

constexpr WideCoef kRate = WideAt(144);
constexpr WaveCoefs kWaves = WavesAt(161);
constexpr int kCutoff = 172;
constexpr int kModulationOn = 173;
constexpr int kDepth = 174;
constexpr FilterCoefs kSweptFilter = FilterAt(212);
constexpr AlignCoefs kAlign = AlignAt(326);

constexpr StepCoefs kSteps = StepsAt(144, 156, 305);
constexpr FilterCoefs kSteppedFilter = FilterAt(191);

// How a channel keeps the blocked signal that enters its sections, and the first section's band-pass state.
struct ChannelStores {
  Store blocked, firstBand;
};

class Channel {
 public:
  Channel(TrqDspSim& dsp, const ChannelCoefs& coefs, ChannelStores stores)
      : dcBlocker_(dsp),
        blockedNoise_(dsp.BindNoise(stores.blocked)),
        cascade_(dsp, coefs.cascade, std::nullopt, /*sections=*/3, Store::kNoisy, stores.firstBand),
        gain_(dsp.BindCoef(coefs.gain)),
        level_(dsp.BindCoef(coefs.level)) {}

  double Run(double x, Tuning tuning) {
    const double blocked = Saturate(dcBlocker_.Run(x, kDcBlocker) + blockedNoise_);
    // The factor 16 makes a gain word of 2048 come to 1, or 0 dB. Clipping comes before the level,
    // so turning the level down does not undo it.
    return Saturate(16 * gain_ * cascade_.Run(blocked, tuning)) * level_;
  }

 private:
  SectionState dcBlocker_;
  const double& blockedNoise_;
  Cascade cascade_;
  const double& gain_;
  const double& level_;
};

// Both channels, with a frequency that glides to the one asked for at the pace of the attack word.
class StereoFilter {
 public:
  StereoFilter(TrqDspSim& dsp, const FilterCoefs& coefs, ChannelStores left, ChannelStores right)
      : attack_(dsp.BindCoef(coefs.attack, kUnity)),
        feedback_(dsp, coefs.feedback, 0, coefs.feedbackRate),
        left_(dsp, coefs.channels[0], left),
        right_(dsp, coefs.channels[1], right) {}

  Stereo Run(Stereo x, double frequency, LastForce last) {
    // The frequency covers the same share of the remaining distance on each sample: with an attack
    // of 0.25 it has gone a quarter of the way after one sample and 0.4375 after two. The default
    // word makes it all but jump.
    frequency_ = Saturate(frequency_ + (frequency - frequency_) * attack_);
    const Tuning tuning = {frequency_, feedback_.FollowNow(), last};
    return {left_.Run(x.left, tuning), right_.Run(x.right, tuning)};
  }

 private:
  const double& attack_;
  Smoother feedback_;
  Channel left_, right_;
  double frequency_ = 0;
};

class CDSP_mfx_supfil final : public CInternalMfx<CDSP_mfx_supfil> {
 public:
  explicit CDSP_mfx_supfil(const ProgramSite& site) : CInternalMfx(site) {
    BindCoef(kCutoff);
    BindCoef(kModulationOn, 0.5);
    BindCoef(kDepth);
  }

  Stereo Tick(Stereo in) {
    const double wave = Saturate(kUnity * wave_.Shape(lfo_.Next()));
    // The trigger is cleared after the LFO has taken its step, so a request lasts for one sample.
    if (coef(kAlign.trigger) != 0) SetCoef(kAlign.trigger, 0);
    // The modulation lifts the pitch from the cutoff and never lowers it, since wave + 1 starts at
    // 0. With the switch word at 0.5, a cutoff of 0.25 and a depth of 0.5, the pitch sweeps from
    // 0.25 to 0.75, and the frequency from 1/64 to 1/4.
    const double pitch = 2 * coef(kCutoff) * half() + coef(kModulationOn) * (wave + 1) * coef(kDepth);
    return filter_.Run(in, Exponential(std::clamp(pitch, 0.0, 1.0)), LastForce::kBand);
  }

 private:
  // About 2^(8 pitch - 8), as one straight line an octave. The lowest runs down to 0.
  double Exponential(double pitch) const {
    // A pitch of 0.7 falls into octave 5 and gives (0.5 + 4 * 0.075) * 32 / 128 = 0.2, where the
    // true curve has 0.19. A pitch of 1 stays in octave 7 and gives 1.
    const int octave = std::min(static_cast<int>(8 * pitch), 7);
    return (half() + 4 * (pitch - std::max(octave, 1) / 8.0)) * (1 << octave) / 128;
  }

  Lfo lfo_{*this, kRate, kAlign, /*defaultOffset=*/-1};
  WaveSelector wave_{*this, kWaves};
  StereoFilter filter_{*this, kSweptFilter, {Store::kNoisy, Store::kNoisy}, {Store::kNoisy, Store::kNoisy}};
};

class CDSP_mfx_stepfil final : public CInternalMfx<CDSP_mfx_stepfil> {
 public:
  using CInternalMfx::CInternalMfx;

  // The step value is used as the frequency directly. Its curve is applied earlier, when WriteStep
  // stores the word.
  Stereo Tick(Stereo in) { return filter_.Run(in, steps_.Next(), LastForce::kLow); }
  void EndBlock() { steps_.EndBlock(); }

 private:
  StepSequencer steps_{
      *this, kSteps, {0.99, 0.1, 0.1, 0.1, 0.99, 0.1, 0.1, 0.1, 0.99, 0.1, 0.1, 0.1, 0.99, 0.1, 0.1, 0.1}};
  // The left blocked signal is kept plain, and so is the right first section's band-pass state.
  StereoFilter filter_{*this, kSteppedFilter, {Store::kPlain, Store::kNoisy}, {Store::kNoisy, Store::kPlain}};
};

// 0 to 12 dB.
constexpr Table<13> kGains = {{2048, 2297, 2578, 2892, 3245, 3641, 4086, 4584, 5144, 5772, 6476, 7266, 8153}};

// By slope, in percent: the more sections resonate, the less of its peak each may keep.
constexpr Table<3> kPeakShares = {{100, 66, 45}};

// What the two types have in common, on top of the base of either.
template <class Base, const FilterCoefs& kFilter>
class FilterPrm : public Base {
 protected:
  using Base::Base;
  using Base::Changed;
  using Base::dsp;
  using Base::Value;

  void ApplyShape(int typeParam, int slopeParam) const {
    // The parameter's value is cast as it stands, so its order has to match the enumerators of
    // Response.
    if (Changed(typeParam)) WriteResponse(static_cast<Response>(Value(typeParam)));
    if (Changed(slopeParam)) {
      const ScopedMute mute = this->Mute();
      for (const ChannelCoefs& channel : kFilter.channels) dsp().WriteOneHot(channel.cascade.slopes, Value(slopeParam));
    }
  }

  void ApplyOutput(int gainParam, int levelParam) const {
    for (const ChannelCoefs& channel : kFilter.channels) {
      if (Changed(gainParam)) dsp().WriteCoef(channel.gain, kGains[Value(gainParam)]);
      this->ApplyLevel(levelParam, {channel.level});
    }
  }

  // The feedback is common to both channels, while the gain of each section also depends on the
  // slope. A change of slope therefore has to write the resonance again, which is why both
  // ApplyChanges pass the slope parameter along with this destination.
  void WriteResonance(int resonance, int slope) const {
    dsp().WriteCoefByteShifted(kFilter.feedback, resonance);
    for (const ChannelCoefs& channel : kFilter.channels) {
      for (const MultimodeCoefs& section : channel.cascade.sections) {
        dsp().WriteCoefMix(section.gain, resonance, kPeakShares[slope]);
      }
    }
  }

 private:
  // A notch is the low and the high output together. The mute covers the whole loop, because
  // between two writes the sections hold a mixture of the old and the new response.
  void WriteResponse(Response response) const {
    const ScopedMute mute = this->Mute();
    for (const ChannelCoefs& channel : kFilter.channels) {
      for (const MultimodeCoefs& section : channel.cascade.sections) {
        dsp().WriteCoefSwitch(section.low, response == Response::kLowPass || response == Response::kNotch);
        dsp().WriteCoefSwitch(section.band, response == Response::kBandPass);
        dsp().WriteCoefSwitch(section.high, response == Response::kHighPass || response == Response::kNotch);
      }
    }
  }
};

class CMfxSUPFILPrm final : public FilterPrm<CMfxPrm, kSweptFilter> {
 public:
  explicit CMfxSUPFILPrm(const MfxSite& site) : FilterPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kSupfil);
    BindDestination(kToCutoff, EMEFX_SUPFIL_FILT_CUTOFF);
    BindDestination(kToResonance, EMEFX_SUPFIL_FILT_RESO);
    BindDestination(kToRate, EMEFX_SUPFIL_RATE_HZ);
    BindDestination(kToAttack, EMEFX_SUPFIL_ATTACK);
  }

  void TempoChanged() override {
    // A rate that is not synced does not depend on the tempo and is left alone.
    if (IsSynced(kRateParams)) RefreshDestination(kToRate);
  }

  void SyncTick() override { SyncLfo(kRateParams, kAlign); }
  bool FollowsClock() const override { return IsSynced(kRateParams); }

 private:
  enum Destination { kToCutoff = 1, kToResonance, kToRate, kToAttack };
  static constexpr SyncedParams kRateParams = SyncedAt(EMEFX_SUPFIL_RATE_SYNC);

  void ApplyChanges() override {
    ApplyShape(EMEFX_SUPFIL_FILT_TYPE, EMEFX_SUPFIL_FILT_SLOPE);
    UpdateDestination(kToCutoff);
    UpdateDestination(kToResonance, EMEFX_SUPFIL_FILT_SLOPE);
    if (Changed(EMEFX_SUPFIL_MOD_SW)) dsp().WriteCoefSwitch(kModulationOn, Value(EMEFX_SUPFIL_MOD_SW) != 0);
    if (Changed(EMEFX_SUPFIL_MOD_WAVE)) dsp().WriteOneHot(kWaves.Choices(), Value(EMEFX_SUPFIL_MOD_WAVE));
    UpdateDestination(kToRate, kRateParams);
    ApplyLevel(EMEFX_SUPFIL_DEPTH, {kDepth});
    UpdateDestination(kToAttack);
    ApplyOutput(EMEFX_SUPFIL_FILT_GAIN, EMEFX_SUPFIL_LEVEL);
  }

  // Below 4 the cutoff moves in half steps that meet the straight line: 0 gives 512, 3 gives 896,
  // and 4 gives 1024 by the other rule.
  void WriteDestination(int destination, int value) override {
    switch (destination) {
      // The lowest values stay clear of 0, where the filter would stand still.
      case kToCutoff: return dsp().WriteCoef(kCutoff, value < 4 ? (value + 4) * 128 : value * 256);
      // The slope is read afresh, so a resonance that arrives on its own still gets the share of
      // the current slope.
      case kToResonance: return WriteResonance(value, Value(EMEFX_SUPFIL_FILT_SLOPE));
      case kToRate: return dsp().WriteLfoRateOrSync(kRate, Rate(kRateParams, value));
      case kToAttack: return dsp().WriteCoefFromShiftedTable(kSweptFilter.attack, value);
    }
  }
};

class CMfxSTEPFILPrm final : public FilterPrm<StepPrm, kSteppedFilter> {
 public:
  explicit CMfxSTEPFILPrm(const MfxSite& site) : FilterPrm(site, kSteps, EMEFX_STEPFIL_STEP01, kToTrigger) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kStepfil);
    SetupSteps();
    BindDestination(kToResonance, EMEFX_STEPFIL_FILT_RESO);
  }

 private:
  // These follow the destinations that the step base keeps for itself, so the numbers do not
  // collide.
  enum Destination { kToResonance = kFirstOwnDestination, kToTrigger };

  void ApplyChanges() override {
    ApplySteps();
    ApplyShape(EMEFX_STEPFIL_FILT_TYPE, EMEFX_STEPFIL_FILT_SLOPE);
    UpdateDestination(kToResonance, EMEFX_STEPFIL_FILT_SLOPE);
    ApplyOutput(EMEFX_STEPFIL_FILT_GAIN, EMEFX_STEPFIL_LEVEL);
  }

  void WriteStep(int coef, int value, int /*step*/) override { dsp().WriteCoefExpCurveE(coef, value); }

  // The attack is declared by the base, but its word belongs to this filter, so it is written
  // here. For the trigger this does nothing; its number is handed to the base in the constructor.
  void WriteOwnDestination(int destination, int value) override {
    switch (destination) {
      case kToAttack: return dsp().WriteCoefFromShiftedTable(kSteppedFilter.attack, value);
      case kToResonance: return WriteResonance(value, Value(EMEFX_STEPFIL_FILT_SLOPE));
    }
  }
};

}  // namespace

void AddMultimodeFilters(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_supfil>(MfxProgramId::kSupfil);
  registry.AddProgram<CDSP_mfx_stepfil>(MfxProgramId::kStepfil);
  registry.AddType<CMfxSUPFILPrm>(EMEFX_TYPE_SUPFIL);
  registry.AddType<CMfxSTEPFILPrm>(EMEFX_TYPE_STEPFIL);
}

}  // namespace qvl::fx::filters
