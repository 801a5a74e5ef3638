// The stages that the overdrives and distortions are made of.
#pragma once

#include <utility>

#include "effects/dsp/coef_lists.h"
#include "effects/dsp/filters.h"
#include "effects/dsp/modulators.h"
#include "effects/mfx/drive/headroom.h"
#include "effects/writers/block_access.h"

namespace qvl::fx::drive {

inline constexpr int kDrive = 141;

enum class DriveKind { kOverdrive, kDistortion };

struct ClipperCoefs {
  int before;  // The first word of the three sections ahead of the clips.
  int factor;
  int after;  // Of the three behind them.
};

inline void WriteClipper(const CDspBlockAccess& access, const ClipperCoefs& coefs, DriveKind kind) {
  const auto sections = [](int first) { return Joined(SectionAt(first), SectionAt(first + 3), SectionAt(first + 6)); };
  const CoefList<19> list = Joined(coefs.factor, sections(coefs.before), sections(coefs.after));
  kind == DriveKind::kOverdrive ? access.WriteFixedCoefSet18Quarter(list) : access.WriteFixedCoefSet18Neg(list);
}

// Filters, five hard clips, and filters again. The filters and the factor make it an overdrive or a distortion.
class Clipper {
 public:
  struct Voicing {
    SectionValues dcBlocker;
    double limit;
    double level;
  };

  Clipper(TrqDspSim& dsp, const ClipperCoefs& coefs, Voicing voicing) : dsp_(dsp), coefs_(coefs), voicing_(voicing) {}

  double Run(double x) {
    for (FirstOrder& section : before_) x = section.Run(x);
    x = dcBlocker_.Run(x, voicing_.dcBlocker);
    const auto clip = [&](double y) { return std::clamp(y, -voicing_.limit, voicing_.limit); };
    x = clip(kGainAfterEight * clip(8 * x));
    x = clip(16 * factor_ * (drive_.Follow() * x));
    x = clip(8 * clip(8 * x));
    x = after_[0].RunScaled(x * voicing_.level * kDriveOutputGain, 4, 4);
    return after_[2].RunScaled(after_[1].Run(x), 2, 1);
  }

 private:
  std::array<FirstOrder, 3> Sections(int first) {
    const auto section = [&](int index) { return FirstOrder(dsp_, SectionAt(first + 3 * index), kClosedSection); };
    return {section(0), section(1), section(2)};
  }

  TrqDspSim& dsp_;
  const ClipperCoefs coefs_;
  const Voicing voicing_;
  const double& factor_ = dsp_.BindCoef(coefs_.factor);
  Smoother drive_{dsp_, kDrive};
  std::array<FirstOrder, 3> before_ = Sections(coefs_.before);
  SectionState dcBlocker_{dsp_};
  std::array<FirstOrder, 3> after_ = Sections(coefs_.after);
};

// Clips at twice the sample rate, for less aliasing: at each sample, and halfway from the one before. It halves the
// level.
class OversampledClip {
 public:
  // `input` says how the sample is kept, for the next midpoint and for the clip at the sample itself.
  explicit OversampledClip(Store input) : input_(input) {}

  double Run(const TrqDspSim& dsp, double x, auto clip) {
    const double between = clip(0.5 * kept_ + 0.5 * x);
    kept_ = input_ == Store::kNoisy ? dsp.Noisy(x) : Saturate(x);
    const double now = clip(kept_);
    return 0.125 * now + 0.25 * between + 0.125 * std::exchange(output_, dsp.Noisy(now));
  }

 private:
  const Store input_;
  double kept_ = 0;
  double output_ = 0;
};

// A high-pass: the signal less its running average. Returns the stored value, which a section after it keeps plain.
class LowCut {
 public:
  LowCut(TrqDspSim& dsp, int rate) : dsp_(dsp), rate_(dsp.BindCoef(rate)) {}

  double Run(double x) {
    const double high = x - average_;
    average_ = dsp_.Noisy(average_ + high * rate_);
    return dsp_.Noisy(high);
  }

 private:
  const TrqDspSim& dsp_;
  const double& rate_;
  double average_ = 0;
};

}  // namespace qvl::fx::drive
