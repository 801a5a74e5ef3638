// The detector and gain computer of the look-ahead compressors.
#pragma once

#include "effects/dsp/filters.h"

namespace qvl::fx {

struct CompressorCoefs {
  int decay, reference, releaseScale;
  SectionCoefs smoothing;
  int threshold, attack, release;
  CoefList<4> curve;  // From the constant term up.
};

// The bands of a multiband compressor share the first four; the others lie `band` further on.
constexpr CompressorCoefs CompressorAt(int first, int band = 0) {
  const int own = first + band;
  return {first,   first + 4, first + 6, SectionAt(first + 22),
          own + 5, own + 7,   own + 8,   {own + 21, own + 19, own + 18, own + 16}};
}

// How a cell keeps its envelope and its gain low-pass, and whether the gain times the delayed signal is saturated
// before the level.
struct CompressorKeeping {
  Store envelope = Store::kPlain;
  SectionStores smoothing = Store::kPlain;
  bool clampsGained = true;
};

class CompressorCell {
 public:
  // Which factor of the detector's product comes last. It decides the last bit.
  enum class LastFactor { kGain, kThreshold };

  CompressorCell(TrqDspSim& dsp, const CompressorCoefs& coefs, LastFactor last = LastFactor::kGain,
                 CompressorKeeping keeping = {})
      : dsp_(dsp),
        coefs_(coefs),
        last_(last),
        clampsGained_(keeping.clampsGained),
        envelopeNoise_(dsp.BindNoise(keeping.envelope)),
        smoothing_(dsp, coefs.smoothing, {Q15(1280), Q15(1280), Q15(30208)}, keeping.smoothing) {
    for (int index : {coefs.threshold, coefs.attack, coefs.release}) dsp.BindCoef(index);
    for (int index : coefs.curve) dsp.BindCoef(index, index == coefs.curve[1] ? 0.25 : 0);
    dsp.BindCoef(coefs.decay, Q15(32736));
    dsp.BindCoef(coefs.reference, Q15(5248));
    dsp.BindCoef(coefs.releaseScale, 0x1p-9);
  }

  // Listens to `driven`, and puts the previous sample's gain, and 16 times `level`, on `delayed`.
  Stereo Run(Stereo driven, Stereo delayed, double level) {
    const double applied = smoothing_.output();
    Follow(AbsSaturate(Saturate(driven.right) + Saturate(driven.left)));
    double shaped = dsp_.coef(coefs_.curve[3]);
    for (int term = 2; term >= 0; --term) shaped = shaped * gain_ + dsp_.coef(coefs_.curve[term]);
    smoothing_.Run(shaped);
    const Stereo gained = 4 * applied * delayed;
    return Saturate(16 * level * (clampsGained_ ? Saturate(gained) : gained));
  }

  void ResetGain() { gain_ = kUnity; }

 private:
  // Above the threshold the gain falls with the excess. Below it, it grows by a factor, and by enough to leave 0.
  void Follow(double peak) {
    const double envelope = AbsSaturate(std::max(peak - envelope_, 0.0) + dsp_.coef(coefs_.decay) * envelope_);
    envelope_ = Saturate(envelope + envelopeNoise_);
    const double weight = dsp_.coef(coefs_.threshold);
    const double heard = last_ == LastFactor::kGain ? weight * envelope * gain_ : gain_ * envelope * weight;
    const double excess = heard - dsp_.coef(coefs_.reference) / 16;
    gain_ =
        AbsSaturate(excess < 0 ? gain_ + dsp_.coef(coefs_.release) * dsp_.coef(coefs_.releaseScale) * gain_ + 0x1p-20
                               : gain_ - excess * dsp_.coef(coefs_.attack) * gain_);
  }

  const TrqDspSim& dsp_;
  const CompressorCoefs coefs_;
  const LastFactor last_;
  const bool clampsGained_;
  const double& envelopeNoise_;
  FirstOrder smoothing_;
  double envelope_ = 0;
  double gain_ = 0;
};

}  // namespace qvl::fx
