// The control-signal blocks of the effect programs. A block declares its coefficients when it is built, and is
// advanced once a sample.
#pragma once

#include <array>
#include <utility>

#include "effects/dsp/coef_groups.h"
#include "effects/dsp/dsp_sim.h"

namespace qvl::fx {

// The word that all level smoothers of a multi-effect share, and the usual rate: a time constant of 2 ms.
inline constexpr int kMfxSmoothingRate = 142;
inline constexpr double kDefaultSmoothing = Q15(372);

// Follows a coefficient, so that a change of level makes no click. It starts from 0.
class Smoother {
 public:
  Smoother(TrqDspSim& dsp, int target, double defaultTarget = 0, int rate = kMfxSmoothingRate)
      : target_(dsp.BindCoef(target, defaultTarget)),
        rate_(dsp.BindCoef(rate, kDefaultSmoothing)),
        noise_(dsp.BindNoise(Store::kNoisy)) {}

  // Returns the previous sample's value, which is what nearly all programs use.
  double Follow() { return std::exchange(value_, Saturate(value_ + (target_ - value_) * rate_ + noise_)); }

  // Returns this sample's value.
  double FollowNow() {
    Follow();
    return value_;
  }

 private:
  const double& target_;
  const double& rate_;
  const double& noise_;
  double value_ = 0;
};

// coarse + fine / 256, or another weight of the fine word.
class WideValue {
 public:
  WideValue(TrqDspSim& dsp, WideCoef coefs) : coarse_(dsp.BindCoef(coefs.coarse)), fine_(dsp.BindCoef(coefs.fine)) {}

  double Get(double fineWeight = 1.0 / 256) const { return coarse_ + fine_ * fineWeight; }

 private:
  const double& coarse_;
  const double& fine_;
};

// True in the one sample in which a value is higher than in the sample before.
class RiseDetector {
 public:
  bool Rose(double value) { return value > std::exchange(previous_, value); }

 private:
  double previous_ = 0;
};

// A phase that runs from -1 to 1.
class Phasor {
 public:
  Phasor(TrqDspSim& dsp, WideCoef rate) : rate_(dsp, rate) {}

  double Next() { return phase_ = WrapUnit(phase_ + rate_.Get() / 256); }
  void Move(double distance) { phase_ = WrapUnit(distance + phase_); }
  double phase() const { return phase_; }

 private:
  WideValue rate_;
  double phase_ = 0;
};

// Pulls an oscillator to the phase that the tempo clock asks for, over some hundred samples.
class PhaseAligner {
 public:
  PhaseAligner(TrqDspSim& dsp, AlignCoefs coefs, double defaultOffset = 0)
      : trigger_(dsp.BindCoef(coefs.trigger)),
        target_(dsp.BindCoef(coefs.target)),
        offset_(dsp.BindCoef(coefs.offset, defaultOffset)),
        glide_(dsp.BindCoef(coefs.glide, Q15(32512))) {}

  // How far to move the phase in this sample.
  double Correction(double phase) {
    const double distance = rise_.Rose(trigger_) ? WrapUnit(offset_ + WrapUnit(target_ - phase)) : remaining_;
    remaining_ = distance * glide_;
    return WrapUnit(distance - remaining_);
  }

 private:
  const double& trigger_;
  const double& target_;
  const double& offset_;
  const double& glide_;
  RiseDetector rise_;
  double remaining_ = 0;
};

// A phasor that can be aligned. A correction shows from the next sample on.
class Lfo {
 public:
  Lfo(TrqDspSim& dsp, WideCoef rate, AlignCoefs align, double defaultOffset = 0)
      : phasor_(dsp, rate), aligner_(dsp, align, defaultOffset) {}

  // This sample's phase, before its correction.
  double Next() {
    const double phase = phasor_.Next();
    phasor_.Move(aligner_.Correction(phase));
    return phase;
  }

  double alignedPhase() const { return phasor_.phase(); }

 private:
  Phasor phasor_;
  PhaseAligner aligner_;
};

// Plays sixteen coefficients in turn, once in each cycle of its clock.
class StepSequencer {
 public:
  using Pattern = std::array<double, StepCoefs::kSteps>;

  StepSequencer(TrqDspSim& dsp, StepCoefs coefs, const Pattern& defaults);

  // The value of the current step. `restart` acts as a rise of the restart word does.
  double Next(bool restart = false);

  // The program calls this from its EndBlock(): it clears the restart word, so that the next write is a rise again.
  void EndBlock() { dsp_.SetCoef(coefs_.restart, 0); }

  // Where in the cycle the next value will be taken, from -1 to 1.
  double position() const { return position_; }

 private:
  TrqDspSim& dsp_;
  const StepCoefs coefs_;
  Lfo clock_;
  RiseDetector restartRise_;
  double offset_ = 0;
  double position_ = 0;
};

// A delay time that glides to its target, as a position. Where the approach stalls it creeps on by a fixed step.
class TimeGlide {
 public:
  struct Coefs {
    WideCoef time, rate;
    int creep;
    int on;  // At 0 the time jumps.
  };
  // Toward the target, the last step is cut short: one that overshot would tick for ever.
  enum class Creep { kTowardTarget, kUpward };

  TimeGlide(TrqDspSim& dsp, Coefs coefs, Creep direction = Creep::kTowardTarget);

  // Other arguments make it glide another quantity, such as a speed.
  double Next(double scale = 1, double fineWeight = 1.0 / 16);

 private:
  const double& half_;
  WideValue target_;
  WideValue rate_;
  const double& creep_;
  const double& on_;
  const Creep direction_;
  double time_ = 0;
};

}  // namespace qvl::fx
