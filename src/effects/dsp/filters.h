// The filter blocks of the effect programs. A block declares its coefficients when it is built. Run() returns the
// result as computed, while the block's memory keeps it as stored: saturated, and with the block noise unless plain.
#pragma once

#include "effects/dsp/coef_groups.h"
#include "effects/dsp/dsp_sim.h"

namespace qvl::fx {

struct SectionValues {
  double b0, b1, a1;
};

inline constexpr SectionValues kClosedSection = {0, 0, 0};
inline constexpr SectionValues kOpenSection = {kUnity, 0, 0};
inline constexpr SectionValues kDcBlocker = {Q15(32704), Q15(-32704), Q15(32640)};     // 27 Hz
inline constexpr SectionValues kLowDcBlocker = {Q15(32736), Q15(-32736), Q15(32704)};  // 14 Hz

// Which of a first-order section's three terms is added last. It decides the last bit of the sum.
enum class LastTerm { kFeedback, kInput, kPreviousInput };

// How a first-order section keeps its input and its output.
struct SectionStores {
  constexpr SectionStores(Store both) : input(both), output(both) {}
  constexpr SectionStores(Store inputStore, Store outputStore) : input(inputStore), output(outputStore) {}

  Store input, output;
};
inline constexpr SectionStores kPlainInput = {Store::kPlain, Store::kNoisy};
inline constexpr SectionStores kPlainOutput = {Store::kNoisy, Store::kPlain};

// The memory of a first-order section, for factors that the program works out itself.
class SectionState {
 public:
  explicit SectionState(const TrqDspSim& dsp, SectionStores stores = Store::kNoisy)
      : inputNoise_(dsp.BindNoise(stores.input)), outputNoise_(dsp.BindNoise(stores.output)) {}

  double Run(double x, SectionValues factors, LastTerm last = LastTerm::kFeedback) {
    const double now = factors.b0 * x;
    const double before = factors.b1 * input_;
    const double feedback = factors.a1 * output_;
    const double y = last == LastTerm::kFeedback ? now + before + feedback
                     : last == LastTerm::kInput  ? feedback + before + now
                                                 : feedback + now + before;
    input_ = Saturate(x + inputNoise_);
    output_ = Saturate(y + outputNoise_);
    return y;
  }

  // As stored by the last Run().
  double input() const { return input_; }
  double output() const { return output_; }

 private:
  const double& inputNoise_;
  const double& outputNoise_;
  double input_ = 0;
  double output_ = 0;
};

// y = b0 x + b1 x' + a1 y'
class FirstOrder {
 public:
  FirstOrder(TrqDspSim& dsp, SectionCoefs coefs, SectionValues defaults, SectionStores stores = Store::kNoisy)
      : b0_(dsp.BindCoef(coefs.b0, defaults.b0)),
        b1_(dsp.BindCoef(coefs.b1, defaults.b1)),
        a1_(dsp.BindCoef(coefs.a1, defaults.a1)),
        state_(dsp, stores) {}

  double Run(double x, LastTerm last = LastTerm::kFeedback) { return state_.Run(x, {b0_, b1_, a1_}, last); }

  // For sections whose input words are written at a half or a quarter.
  double RunScaled(double x, double b0Factor, double b1Factor, LastTerm last = LastTerm::kFeedback) {
    return state_.Run(x, {b0Factor * b0_, b1Factor * b1_, a1_}, last);
  }

  double input() const { return state_.input(); }
  double output() const { return state_.output(); }

 private:
  const double& b0_;
  const double& b1_;
  const double& a1_;
  SectionState state_;
};

// y = gain x + pole y'
class OnePole {
 public:
  OnePole(TrqDspSim& dsp, CoefDefault gain, CoefDefault pole, Store store = Store::kNoisy)
      : gain_(dsp.BindCoef(gain.index, gain.value)),
        pole_(dsp.BindCoef(pole.index, pole.value)),
        noise_(dsp.BindNoise(store)) {}

  double Run(double x) {
    const double y = gain_ * x + pole_ * output_;
    output_ = Saturate(y + noise_);
    return y;
  }

  double output() const { return output_; }

 private:
  const double& gain_;
  const double& pole_;
  const double& noise_;
  double output_ = 0;
};

// y = b0 x + b1Factor b1 x' + b2 x'' + 2 a1 y' + a2 y''. High-pass and peaking sets hold b1 halved.
class Biquad {
 public:
  struct Values {
    double b0, b1, b2, a1, a2;
  };

  Biquad(TrqDspSim& dsp, BiquadCoefs coefs, double b1Factor, Values defaults = {}, Store store = Store::kNoisy)
      : b0_(dsp.BindCoef(coefs.b0, defaults.b0)),
        b1_(dsp.BindCoef(coefs.b1, defaults.b1)),
        b2_(dsp.BindCoef(coefs.b2, defaults.b2)),
        a1_(dsp.BindCoef(coefs.a1, defaults.a1)),
        a2_(dsp.BindCoef(coefs.a2, defaults.a2)),
        noise_(dsp.BindNoise(store)),
        b1Factor_(b1Factor) {}

  double Run(double x) { return RunScaled(x, 1); }

  // For sets that hold b0 halved too.
  double RunScaled(double x, double b0Factor) {
    const double y = b0Factor * b0_ * x + b1Factor_ * b1_ * x1_ + b2_ * x2_ + 2 * a1_ * y1_ + a2_ * y2_;
    x2_ = x1_;
    x1_ = Saturate(x + noise_);
    y2_ = y1_;
    y1_ = Saturate(y + noise_);
    return y;
  }

  double output() const { return y1_; }

 private:
  const double& b0_;
  const double& b1_;
  const double& b2_;
  const double& a1_;
  const double& a2_;
  const double& noise_;
  const double b1Factor_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One phaser stage: (a - z^-1) / (1 - a z^-1).
class AllpassStage {
 public:
  double Run(const TrqDspSim& dsp, double x, double a) {
    const double y = -input_ + a * x + a * output_;
    input_ = dsp.Noisy(x);
    output_ = dsp.Noisy(y);
    return y;
  }

  double output() const { return output_; }

 private:
  double input_ = 0;
  double output_ = 0;
};

struct ShelfOrder {
  LastTerm low = LastTerm::kFeedback;
  LastTerm high = LastTerm::kFeedback;
};

// A low shelf into a high shelf, flat by default. The level word of `coefs` is left to the program.
class ShelfPair {
 public:
  ShelfPair(TrqDspSim& dsp, EqCoefs coefs, SectionValues low = {0.5, 0, 0}, SectionValues high = {0.25, 0, 0})
      : low_(dsp, coefs.low, low), high_(dsp, coefs.high, high) {}

  double Run(double x, ShelfOrder order = {}) { return High(Low(x, order.low), order.high); }
  double Low(double x, LastTerm last = LastTerm::kFeedback) { return low_.RunScaled(x, 2, 1, last); }
  double High(double x, LastTerm last = LastTerm::kFeedback) { return high_.RunScaled(x, 4, 4, last); }

 private:
  FirstOrder low_;
  FirstOrder high_;
};

// Whether a block takes its input as stored, or as computed. Either way its own memory keeps the stored value.
enum class Input { kStored, kComputed };

// The usual end of a program: each channel passes a shelf pair and takes its output level.
class OutputEq {
 public:
  OutputEq(TrqDspSim& dsp, StereoEqCoefs coefs, double defaultLevel, Input input = Input::kStored)
      : left_(dsp, coefs.left),
        right_(dsp, coefs.right),
        leftLevel_(dsp.BindCoef(coefs.left.level, defaultLevel)),
        rightLevel_(dsp.BindCoef(coefs.right.level, defaultLevel)),
        input_(input) {}

  Stereo Run(Stereo x, ShelfOrder leftOrder = {}, ShelfOrder rightOrder = {}) {
    if (input_ == Input::kStored) x = Saturate(x);
    return {leftLevel_ * left_.Run(x.left, leftOrder), rightLevel_ * right_.Run(x.right, rightOrder)};
  }

 private:
  ShelfPair left_;
  ShelfPair right_;
  const double& leftLevel_;
  const double& rightLevel_;
  const Input input_;
};

}  // namespace qvl::fx
