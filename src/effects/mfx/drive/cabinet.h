// The loudspeaker cabinet that ends the overdrives and distortions, and the base of the types that choose one.
#pragma once

#include "effects/mfx/output_stages.h"
#include "effects/mfx/wired_prm.h"

namespace qvl::fx::drive {

inline constexpr int kReflectionLineWord = 13;
inline constexpr int kReflectionTapWord = 14;

// The sound that comes back from a wall, a millisecond late.
class Reflection {
 public:
  struct Coefs {
    int reflected, direct, send;
  };

  // `send` says how the word that feeds the line is kept.
  Reflection(TrqDspSim& dsp, Coefs coefs, int line, int tapWord, Store send)
      : dsp_(dsp),
        reflected_(dsp.BindCoef(coefs.reflected)),
        direct_(dsp.BindCoef(coefs.direct)),
        send_(dsp.BindCoef(coefs.send)),
        sendNoise_(dsp.BindNoise(send)),
        line_(line),
        tap_(dsp.BindAddress(tapWord, line + 34)) {}

  double Run(double x) {
    const double late = dsp_.ReadDelay(tap_);
    dsp_.WriteDelay(line_, Saturate(2 * send_ * x + sendNoise_));
    return direct_ * x + reflected_ * late;
  }

 private:
  TrqDspSim& dsp_;
  const double& reflected_;
  const double& direct_;
  const double& send_;
  const double& sendNoise_;
  const int line_;
  const int& tap_;
};

struct CabinetCoefs {
  SectionCoefs tilt;
  BiquadCoefs highPass, peak, lowPass;
  Reflection::Coefs reflection;
  int level;
  int off, on;  // The weights of the signal before and after the cabinet.
};

constexpr CabinetCoefs CabinetAt(int first) {
  return {SectionAt(first),
          BiquadAt(first + 3),
          BiquadAt(first + 8),
          BiquadAt(first + 13),
          {first + 18, first + 19, first + 20},
          first + 22,
          first + 26,
          first + 27};
}

class Cabinet {
 public:
  Cabinet(TrqDspSim& dsp, const CabinetCoefs& coefs, Store reflectionSend = Store::kPlain)
      : tilt_(dsp, coefs.tilt, kClosedSection),
        highPass_(dsp, coefs.highPass, 2),
        peak_(dsp, coefs.peak, 2),
        lowPass_(dsp, coefs.lowPass, 1),
        reflection_(dsp, coefs.reflection, kMfxRegion, kReflectionTapWord, reflectionSend),
        dcBlocker_(dsp),
        level_(dsp.BindCoef(coefs.level)),
        off_(dsp.BindCoef(coefs.off)),
        on_(dsp.BindCoef(coefs.on, 0.5)) {}

  // At half the level, and with no clip of its own.
  double Run(double x) { return Switch(x, dcBlocker_.Run(2 * level_ * Colour(x), kDcBlocker)); }

  // At four times the signal, where it can clip, and back.
  double RunHot(double x) {
    const double hot = Saturate(4 * level_ * Saturate(Colour(Saturate(4 * x))));
    return Switch(x, 0.25 * dcBlocker_.Run(hot, kDcBlocker));
  }

 private:
  double Colour(double x) { return reflection_.Run(lowPass_.Run(peak_.RunScaled(highPass_.Run(tilt_.Run(x)), 2))); }
  double Switch(double before, double after) const { return 2 * on_ * after + 2 * off_ * before; }

  FirstOrder tilt_;
  Biquad highPass_, peak_, lowPass_;
  Reflection reflection_;
  SectionState dcBlocker_;
  const double& level_;
  const double& off_;
  const double& on_;
};

class CabinetPrm : public WiredPrm {
 protected:
  using WiredPrm::WiredPrm;

  // For Setup(): wires the five parameters that end these types: cabinet, low gain, high gain, pan (a destination) and
  // level.
  void WireCabinetAndOutput(int cabinetParam, const CabinetCoefs& cabinet, const PannedOutputCoefs& output);
  void WireCabinetSwitch(int param, const CabinetCoefs& cabinet);

 private:
  void WriteCabinet(const CabinetCoefs& coefs, int cabinet) const;
};

}  // namespace qvl::fx::drive
