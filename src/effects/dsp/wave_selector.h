#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/dsp/dsp_sim.h"

namespace qvl::fx {

// The weights of an LFO's shapes. The chosen one is 0.5.
struct WaveCoefs {
  int risingSaw, fallingSaw, square, triangle, sine;

  // In the order of the wave parameters.
  constexpr CoefList<5> Choices() const { return {triangle, square, sine, risingSaw, fallingSaw}; }
};
constexpr WaveCoefs WavesAt(int first) { return {first, first + 1, first + 2, first + 3, first + 4}; }

// Turns a phase into the chosen shape, from -1 to 1. The sine is two parabolas.
class WaveSelector {
 public:
  WaveSelector(TrqDspSim& dsp, WaveCoefs coefs) : dsp_(dsp), coefs_(coefs) {
    for (int weight : coefs.Choices()) dsp.BindCoef(weight);
  }

  double Shape(double phase) const {
    const double size = AbsSaturate(phase);
    const double triangle = 4 * dsp_.half() * (size - dsp_.half());
    const double sine = Saturate(-4 * size * WrapUnit(phase - 1));
    const double square = sine >= 0 ? kUnity : -kUnity;
    return 2 *
           (dsp_.coef(coefs_.sine) * sine + dsp_.coef(coefs_.risingSaw) * phase - dsp_.coef(coefs_.fallingSaw) * phase +
            dsp_.coef(coefs_.square) * square + dsp_.coef(coefs_.triangle) * triangle);
  }

 private:
  const TrqDspSim& dsp_;
  const WaveCoefs coefs_;
};

}  // namespace qvl::fx
