// The network that places two signals at the listener's sides, and the equaliser that follows it in the 3D programs.
// Both run once a sample, on the audio thread.
#pragma once

#include <array>

#include "effects/dsp/coef_groups.h"
#include "effects/dsp/dsp_sim.h"
#include "effects/mfx/spatial_coefs.h"

namespace qvl::fx {

// Where a program saturates, apart from its stores.
enum class Clipping { kProducts, kPartialSums };

template <Clipping kClipping>
class SpatialNetwork {
 public:
  SpatialNetwork(TrqDspSim& dsp, SpatialCoefs coefs) : left_(dsp, coefs[0]), right_(dsp, coefs[1]) {}

  // Takes and returns stored values.
  Stereo Run(Stereo in) {
    const double leftAcross = left_.FarEar();
    const double rightAcross = right_.FarEar();
    const Stereo ears = Saturate(Stereo{left_.NearEar(in.left) + rightAcross, right_.NearEar(in.right) + leftAcross});
    const Stereo crosstalk = {left_.Crosstalk(ears.left), right_.Crosstalk(ears.right)};
    return {left_.Output(ears.left, crosstalk.left, crosstalk.right),
            right_.Output(ears.right, crosstalk.right, crosstalk.left)};
  }

 private:
  // The last values of a signal. [1] is the latest.
  class History {
   public:
    double operator[](unsigned age) const { return samples_[(next_ - age) % samples_.size()]; }
    void Push(double x) { samples_[next_++ % samples_.size()] = x; }

   private:
    std::array<double, 64> samples_{};
    unsigned next_ = 0;
  };

  class Side {
   public:
    Side(TrqDspSim& dsp, ListenerSwitch coefs)
        : dsp_(dsp),
          headphones_(dsp.BindCoef(coefs.headphones)),
          loudspeakers_(dsp.BindCoef(coefs.loudspeakers, 0.5)) {}

    // What goes round the head: later, and duller. Call it ahead of NearEar().
    double FarEar() { return far_ = dsp_.Noisy(Q15(26112) * far_ + Q15(1280) * near_[42] + Q15(2816) * near_[33]); }

    // The colour of a sound that comes from the side.
    double NearEar(double x) {
      near_.Push(dsp_.Noisy(Partial(Saturate(2 * Q15(24832) * x) + Q15(-14592) * near_[3]) + Q15(9278) * near_[7]));
      return near_[1];
    }

    // The term that cancels what this side's loudspeaker sends to the other ear.
    double Crosstalk(double ear) {
      const double late = crosstalk_[10];
      crosstalk_.Push(
          dsp_.Noisy(Q15(2304) * ear + Q15(-512) * ear_[17] + Q15(22272) * crosstalk_[1] + Q15(8704) * late));
      ear_.Push(dsp_.Noisy(ear));
      return Saturate(4 * Q15(30208) * late);
    }

    double Output(double ear, double ownCrosstalk, double otherCrosstalk) const {
      const double sum = Partial(ear + ownCrosstalk) - otherCrosstalk;
      const double cancelled = kClipping == Clipping::kPartialSums ? dsp_.Noisy(sum) : Saturate(sum);
      return Saturate(2 * loudspeakers_ * cancelled + 2 * headphones_ * ear);
    }

   private:
    static double Partial(double sum) { return kClipping == Clipping::kPartialSums ? Saturate(sum) : sum; }

    const TrqDspSim& dsp_;
    const double& headphones_;
    const double& loudspeakers_;
    History near_, ear_, crosstalk_;
    double far_ = 0;
  };

  Side left_;
  Side right_;
};

// An OutputEq that also saturates inside its shelves.
template <Clipping kClipping>
class ClippingEq {
 public:
  ClippingEq(TrqDspSim& dsp, StereoEqCoefs coefs, double defaultLevel)
      : left_(dsp, coefs.left, defaultLevel), right_(dsp, coefs.right, defaultLevel) {}

  Stereo Run(Stereo x) { return {left_.Run(x.left), right_.Run(x.right)}; }

 private:
  class Shelf {
   public:
    Shelf(TrqDspSim& dsp, SectionCoefs coefs, double flat)
        : dsp_(dsp), b0_(dsp.BindCoef(coefs.b0, flat)), b1_(dsp.BindCoef(coefs.b1)), a1_(dsp.BindCoef(coefs.a1)) {}

    double Run(double x, double b0Factor, double b1Factor) {
      const double now = b0Factor * b0_ * x;
      const double before = Saturate(b1Factor * b1_ * input_);
      const double y = kClipping == Clipping::kProducts ? before + Saturate(now) + a1_ * output_
                                                        : Saturate(Saturate(before + now) + a1_ * output_);
      input_ = dsp_.Noisy(x);
      output_ = dsp_.Noisy(y);
      return y;
    }

   private:
    const TrqDspSim& dsp_;
    const double& b0_;
    const double& b1_;
    const double& a1_;
    double input_ = 0;
    double output_ = 0;
  };

  struct Channel {
    Channel(TrqDspSim& dsp, EqCoefs coefs, double defaultLevel)
        : low(dsp, coefs.low, 0.5), high(dsp, coefs.high, 0.25), level(dsp.BindCoef(coefs.level, defaultLevel)) {}

    double Run(double x) { return level * high.Run(low.Run(Saturate(x), 2, 1), 4, 4); }

    Shelf low, high;
    const double& level;
  };

  Channel left_;
  Channel right_;
};

}  // namespace qvl::fx
