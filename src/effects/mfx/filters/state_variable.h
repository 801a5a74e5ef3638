// The two-integrator filters: a peaking band, and a cascade of multimode sections.
#pragma once

#include <optional>

#include "effects/dsp/coef_groups.h"
#include "effects/dsp/dsp_sim.h"

namespace qvl::fx::filters {

struct PeakCoefs {
  int input, previousInput, frequency, damping, integrator, integratorWeight, gain, direct;

  // As WriteFilterSetByRate() takes them.
  constexpr CoefList<8> List() const {
    return {input, previousInput, frequency, damping, integrator, integratorWeight, gain, direct};
  }
};
constexpr PeakCoefs PeakAt(int first) {
  return {first + 5, first + 6, first + 8, first + 4, first, first + 3, first + 10, first + 9};
}

// Adds a resonator's band to its input, which it saturates first. Flat by default.
class PeakBand {
 public:
  PeakBand(TrqDspSim& dsp, const PeakCoefs& coefs) : dsp_(dsp), coefs_(coefs) {
    for (int index : coefs.List()) dsp.BindCoef(index);
    dsp.BindCoef(coefs.integratorWeight, kUnity);
    dsp.BindCoef(coefs.direct, 0.5);
  }

  double Run(double in) {
    const double x = dsp_.Noisy(in);
    const double integral = integral_ + 2 * dsp_.coef(coefs_.integrator) * band_;
    const double force = 16 * dsp_.coef(coefs_.damping) * band_ + dsp_.coef(coefs_.integratorWeight) * integral +
                         2 * dsp_.coef(coefs_.input) * x + 2 * dsp_.coef(coefs_.previousInput) * input_;
    const double band = 2 * dsp_.coef(coefs_.frequency) * force + band_;
    input_ = x;
    integral_ = dsp_.Noisy(integral);
    band_ = dsp_.Noisy(band);
    return 2 * dsp_.coef(coefs_.direct) * x + 4 * dsp_.coef(coefs_.gain) * band;
  }

 private:
  const TrqDspSim& dsp_;
  const PeakCoefs coefs_;
  double input_ = 0;
  double integral_ = 0;
  double band_ = 0;
};

// A section's input gain, and the weights of its three outputs. A weight of 0.5 is unity.
struct MultimodeCoefs {
  int gain, high, band, low;
};

struct CascadeCoefs {
  std::array<MultimodeCoefs, 3> sections;
  CoefList<3> slopes;  // The weights of the signal after one, two and three sections.
};

constexpr CascadeCoefs CascadeAt(int first) {
  const auto section = [](int gain) { return MultimodeCoefs{gain, gain + 3, gain + 4, gain + 5}; };
  return {{section(first), section(first + 13), section(first + 26)}, {first + 34, first + 35, first + 33}};
}

enum class Response { kLowPass, kBandPass, kHighPass, kNotch };

// Which of the three terms of a section's high-pass is added last. It decides the last bit of the sum.
enum class LastForce { kLow, kBand, kInput };

// `frequency` is 2 sin(pi f / fs). `feedback` is minus the damping: -1 gives a Q of 1.
struct Tuning {
  double frequency, feedback;
  LastForce last = LastForce::kLow;
};

class MultimodeSection {
 public:
  // `response` is what the section passes until its words are written; with none, it passes nothing. `band` says how
  // the band-pass state is kept; the low-pass state takes the block noise.
  MultimodeSection(TrqDspSim& dsp, MultimodeCoefs coefs, std::optional<Response> response, Store band = Store::kNoisy)
      : dsp_(dsp),
        bandNoise_(dsp.BindNoise(band)),
        gain_(dsp.BindCoef(coefs.gain, response ? kUnity : 0)),
        highWeight_(dsp.BindCoef(coefs.high, response == Response::kHighPass ? 0.5 : 0)),
        bandWeight_(dsp.BindCoef(coefs.band, response == Response::kBandPass ? 0.5 : 0)),
        lowWeight_(dsp.BindCoef(coefs.low, response == Response::kLowPass ? 0.5 : 0)) {}

  double Run(double x, Tuning tuning) {
    const double low = low_ + tuning.frequency * band_;
    const double input = gain_ * x;
    const double damping = tuning.feedback * band_;
    const double high = tuning.last == LastForce::kLow    ? input + damping - low
                        : tuning.last == LastForce::kBand ? input - low + damping
                                                          : damping - low + input;
    const double band = band_ + tuning.frequency * high;
    low_ = dsp_.Noisy(low);
    band_ = Saturate(band + bandNoise_);
    return 2 * (highWeight_ * high + bandWeight_ * band + lowWeight_ * low_);
  }

 private:
  const TrqDspSim& dsp_;
  const double& bandNoise_;
  const double& gain_;
  const double& highWeight_;
  const double& bandWeight_;
  const double& lowWeight_;
  double low_ = 0;
  double band_ = 0;
};

// Three sections in series, tuned alike. The slope words choose after which of them the output is taken.
class Cascade {
 public:
  // Until its words are written the cascade passes `response` (or nothing) and takes its output after `sections`
  // sections. `between` says how each section's output is kept for the next, `firstBand` how the first section keeps
  // its band-pass state.
  Cascade(TrqDspSim& dsp, const CascadeCoefs& coefs, std::optional<Response> response, int sections,
          Store between = Store::kNoisy, Store firstBand = Store::kNoisy)
      : dsp_(dsp),
        betweenNoise_(dsp.BindNoise(between)),
        slopes_(coefs.slopes),
        first_(dsp, coefs.sections[0], response, firstBand),
        second_(dsp, coefs.sections[1], response),
        third_(dsp, coefs.sections[2], response) {
    for (int i = 0; i < 3; ++i) dsp.BindCoef(slopes_[i], i + 1 == sections ? 0.5 : 0);
  }

  double Run(double x, Tuning tuning) {
    const double once = Saturate(first_.Run(Saturate(x), tuning) + betweenNoise_);
    const double twice = Saturate(second_.Run(once, tuning) + betweenNoise_);
    const double thrice = third_.Run(twice, tuning);
    return 2 * (dsp_.coef(slopes_[0]) * once + dsp_.coef(slopes_[1]) * twice + dsp_.coef(slopes_[2]) * thrice);
  }

 private:
  const TrqDspSim& dsp_;
  const double& betweenNoise_;
  const CoefList<3> slopes_;
  MultimodeSection first_;
  MultimodeSection second_;
  MultimodeSection third_;
};

}  // namespace qvl::fx::filters
