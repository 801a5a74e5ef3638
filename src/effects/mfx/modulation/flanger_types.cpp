/*
 * Wires nine effect types, three layouts in three variants each, to the three flanger programs.
 * FlangerPrm holds the shared part: it writes the switches that make a pair of voices a chorus,
 * flanger or step flanger, and wires the parameters of that pair. Each derived Setup() selects a
 * program, wires the filter and calls WirePair(), whose result says where the next parameters
 * begin. That result must be used in place of fixed numbers, since the variants differ in how many
 * parameters they have.
 */
#include "effects/mfx/modulation/flanger.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::flanger {
namespace {

enum class Variant { kChorus, kFlanger, kStepFlanger };
enum FilterType { kLowPass = 1, kHighPass };

// Each class below serves a chorus, a flanger and a step flanger, and names the leading parameters as the chorus does.
class FlangerPrm : public WiredPrm {
 public:
  FlangerPrm(const MfxSite& site, int chorusType, Variant variant) : WiredPrm(site, chorusType), variant_(variant) {}

 protected:
  // The parameters: pre-delay, the rate's three, depth and phase; for a flanger the feedback; for a step flanger the
  // step rate's three. Returns the number of the one after them.
  int WirePair(const PairCoefs& pair, int firstParam) {
    SetupVariant(pair);
    const SyncedParams rate = SyncedAt(firstParam + 1);
    // With firstParam = p, the rate takes p + 1 to p + 3, depth is p + 4 and phase p + 5. A chorus
    // therefore returns p + 6, a flanger p + 7 after its feedback, and a step flanger p + 10 after
    // its step rate.
    int param = rate.note + 1;
    WireWords(firstParam, &CDspBlockAccess::WriteCoefTimeCurve, {pair.left.preDelay, pair.right.preDelay});
    ControlRate(rate, pair.lfo.sweep);
    WireWords(param++, &CDspBlockAccess::WriteCoefTimeScaled, {pair.depth});
    WireWords(param++, &CDspBlockAccess::WriteCoefDoubled, {pair.rightPhase});
    if (variant_ != Variant::kChorus) ControlFeedback(param++, pair.feedback);
    if (variant_ != Variant::kStepFlanger) return param;

    const SyncedParams stepRate = SyncedAt(param);
    ControlStepRate(stepRate, pair.lfo.stepClock);
    return stepRate.note + 1;
  }

  void WireFilter(const PairCoefs& pair, int typeParam, int cornerParam) {
    // The writer keeps a reference to the pair, not a copy, so the pair must outlive this call.
    // The callers pass constants at namespace scope, which do.
    Wire(cornerParam, [this, &pair, typeParam](int corner) { WriteFilter(pair, Value(typeParam), corner); },
         {typeParam});
  }

  void WriteFilter(const PairCoefs& pair, int type, int corner) const {
    dsp().WriteLowPassByType17(pair.left.Filter(), type, corner);
    dsp().WriteLowPassByType17(pair.right.Filter(), type, corner);
  }

 private:
  void SetupVariant(const PairCoefs& pair) const {
    // The variant is fixed at construction, so these words belong to the set-up and no parameter
    // is wired to them here.
    const bool stepped = variant_ == Variant::kStepFlanger;
    dsp().WriteCoefSwitchPair(pair.lfo.held, pair.lfo.running, stepped);
    // These are written for each variant, though only the step flanger gives the rounded path any
    // weight.
    dsp().WriteRateCoefPairs(
        {pair.left.shape.gain, pair.left.shape.pole, pair.right.shape.gain, pair.right.shape.pole});
    for (const ShapeCoefs& shape : {pair.left.shape, pair.right.shape}) {
      // The first word of a switch pair is the one that a true flag selects. A chorus thus gets
      // linear and raw, a flanger square and raw, and a step flanger square and rounded.
      dsp().WriteCoefSwitchPair(shape.square, shape.linear, variant_ != Variant::kChorus);
      dsp().WriteCoefSwitchPair(shape.rounded, shape.raw, stepped);
    }
  }

  const Variant variant_;
};

class CMfxCHOFLG final : public FlangerPrm {
 public:
  CMfxCHOFLG(const MfxSite& site, Variant variant) : FlangerPrm(site, EMEFX_TYPE_STCHO, variant) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kChoflg);
    WireFilter(kStereoPair, EMEFX_STCHO_FILT, EMEFX_STCHO_SPLT);
    const int eqParam = WirePair(kStereoPair, EMEFX_STCHO_DLY);
    WireOutput(eqParam, kMix, kStereoEq);
  }
};

class CMfxTHRDCF final : public FlangerPrm {
 public:
  CMfxTHRDCF(const MfxSite& site, Variant variant) : FlangerPrm(site, EMEFX_TYPE_THRDCHO, variant) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kThrdcf);
    WireFilter(kSpatialPair, EMEFX_THRDCHO_FILT, EMEFX_THRDCHO_SPLT);
    // The listener parameter comes directly after those of the pair, and the output parameters
    // start one further on.
    const int listenerParam = WirePair(kSpatialPair, EMEFX_THRDCHO_DLY);
    WireListener(listenerParam, kSpatial);
    WireOutput(listenerParam + 1, kMix, kSpatialEq);
  }
};

class CMfxBANDCF final : public FlangerPrm {
 public:
  CMfxBANDCF(const MfxSite& site, Variant variant) : FlangerPrm(site, EMEFX_TYPE_BANDCHO, variant) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kBandcf);
    // One corner drives both bands, as a low-pass in one pair and a high-pass in the other, so
    // they always split at the same setting.
    Wire(EMEFX_BANDCHO_SPLT, [this](int corner) {
      WriteFilter(kLowBand, kLowPass, corner);
      WriteFilter(kHighBand, kHighPass, corner);
    });
    // The low band's parameters come first, and the high band's start where they end. For a
    // flanger each band takes seven, so the balance lies 14 after the first one; for a step
    // flanger it lies 20 after.
    const int highParam = WirePair(kLowBand, EMEFX_BANDCHO_LO_DLY);
    const int balanceParam = WirePair(kHighBand, highParam);
    ControlBalance(balanceParam, kMix);
    WireLevel(balanceParam + 1, {kBandLevels.left, kBandLevels.right});
  }
};

// Registers one class under three type numbers; the template argument supplies the variant that
// its constructor takes.
template <class Prm>
void AddVariants(MfxRegistry& registry, int chorus, int flanger, int stepFlanger) {
  registry.AddType<Prm, Variant::kChorus>(chorus);
  registry.AddType<Prm, Variant::kFlanger>(flanger);
  registry.AddType<Prm, Variant::kStepFlanger>(stepFlanger);
}

}  // namespace

void AddTypes(MfxRegistry& registry) {
  AddVariants<CMfxCHOFLG>(registry, EMEFX_TYPE_STCHO, EMEFX_TYPE_STFLG, EMEFX_TYPE_STEPFLG);
  AddVariants<CMfxTHRDCF>(registry, EMEFX_TYPE_THRDCHO, EMEFX_TYPE_THRDFLG, EMEFX_TYPE_THRDSFLG);
  AddVariants<CMfxBANDCF>(registry, EMEFX_TYPE_BANDCHO, EMEFX_TYPE_BANDFLG, EMEFX_TYPE_BANDSFLG);
}

}  // namespace qvl::fx::flanger
