// The converter that the lo-fi compressor, the lo-fi noise and the radio share, and the base of their types.
#pragma once

#include <array>

#include "effects/dsp/coef_lists.h"
#include "effects/dsp/filters.h"
#include "effects/mfx/wired_prm.h"

namespace qvl::fx::filters {

struct LofiChannelCoefs {
  int rounding;      // Half a step of the shortened word.
  CoefList<3> down;  // Push the low bits out of the word.
  CoefList<5> up;    // Bring the level back. Each counts 16 times.
  SectionCoefs postFilter;
};

constexpr LofiChannelCoefs LofiChannelAt(int rounding, int postFilter) {
  return {rounding, CoefRun<3>(rounding + 2), CoefRun<5>(rounding + 5), SectionAt(postFilter)};
}

struct LofiCoefs {
  LofiChannelCoefs left, right;
  int holdReload;  // A sample is held for 2 + 8 times this many.
};

// How each program keeps a channel's words after the DC blocker: the shortened sample that the hold takes, and the
// held copy with the two words of its post filter.
struct LofiChannelStores {
  Store shortened;
  Store postFilter;
};

struct LofiStores {
  LofiChannelStores left, right;
};

// Clips, shortens the word, lowers the sample rate and filters.
class LofiChain {
 public:
  LofiChain(TrqDspSim& dsp, const LofiCoefs& coefs, const LofiStores& stores)
      : half_(dsp.half()),
        reload_(dsp.BindCoef(coefs.holdReload, 0.25)),
        left_(dsp, coefs.left, stores.left),
        right_(dsp, coefs.right, stores.right) {}

  Stereo Run(Stereo x) {
    const Stereo coarse = {left_.Shorten(x.left), right_.Shorten(x.right)};
    if (countdown_ < 0) {
      countdown_ = 2 * reload_ * half_;
      held_ = coarse;
    } else {
      countdown_ -= 0.25 * half_;
    }
    return {left_.Filter(held_.left), right_.Filter(held_.right)};
  }

 private:
  class Channel {
   public:
    Channel(TrqDspSim& dsp, const LofiChannelCoefs& coefs, const LofiChannelStores& stores)
        : dsp_(dsp),
          coefs_(coefs),
          dcBlocker_(dsp),
          shortenedNoise_(dsp.BindNoise(stores.shortened)),
          heldNoise_(dsp.BindNoise(stores.postFilter)),
          postFilter_(dsp, coefs.postFilter, kClosedSection, stores.postFilter) {
      // Until the set-up writes them, the factors cut the word to 7 bits and give back its level.
      static constexpr std::array<double, 3> kDown = {Q15(256), Q15(256), Q15(4096)};
      static constexpr std::array<double, 5> kUp = {-1, -1, -1, -1, Q15(4096)};
      dsp.BindCoef(coefs.rounding);
      for (size_t i = 0; i < kDown.size(); ++i) dsp.BindCoef(coefs.down[i], kDown[i]);
      for (size_t i = 0; i < kUp.size(); ++i) dsp.BindCoef(coefs.up[i], kUp[i]);
    }

    double Shorten(double x) {
      double word = Saturate(kHeadroom * x) + 2 * dsp_.coef(coefs_.rounding) * dsp_.half();
      for (int factor : coefs_.down) word = Quantize24(dsp_.coef(factor) * word);
      for (int factor : coefs_.up) word = Saturate(16 * dsp_.coef(factor) * word);
      return Saturate(kInverseHeadroom * dcBlocker_.Run(word, kDcBlocker) + shortenedNoise_);
    }

    // The held sample is averaged with its copy of the sample before.
    double Filter(double held) {
      const double rounded = 0.5 * held + 0.5 * heldCopy_;
      heldCopy_ = Saturate(held + heldNoise_);
      return postFilter_.Run(rounded);
    }

   private:
    const TrqDspSim& dsp_;
    const LofiChannelCoefs coefs_;
    SectionState dcBlocker_;
    const double& shortenedNoise_;
    const double& heldNoise_;
    double heldCopy_ = 0;
    FirstOrder postFilter_;
  };

  const double& half_;
  const double& reload_;
  Channel left_, right_;
  double countdown_ = 0;
  Stereo held_;
};

class LofiPrm : public WiredPrm {
 protected:
  explicit LofiPrm(const MfxSite& site) : WiredPrm(site) {}

  // For Setup(). The filter type and the cutoff are the two parameters after the lo-fi type.
  void WireLofi(int typeParam, const LofiCoefs& coefs) {
    const int filterParam = typeParam + 1;
    Wire(typeParam, [this, coefs](int lofiType) { SetLofiType(coefs, lofiType); });
    for (SectionCoefs filter : {coefs.left.postFilter, coefs.right.postFilter}) {
      Wire(filterParam + 1, [=, this](int cutoff) { dsp().WriteLowPassByType17(filter, Value(filterParam), cutoff); },
           {filterParam});
    }
  }

 private:
  void SetLofiType(const LofiCoefs& coefs, int lofiType) const {
    const ScopedMute mute = Mute();
    for (const auto& [rounding, down, up, postFilter] : {coefs.left, coefs.right}) {
      dsp().WriteFixedCoefSet10Shifted(Joined(down, up, coefs.holdReload, rounding), lofiType);
    }
  }
};

}  // namespace qvl::fx::filters
