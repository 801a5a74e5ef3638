/*
 * Processes the insert slot's audio one stereo sample at a time, with a class for each effect, and
 * maps program ids to the factories that build them. The programs read their settings from words
 * at the indices in insert.h, to which the parameter objects write. The compressor and the noise
 * gate measure the input as it arrives but apply their gain to a delayed copy.
 */
#include "effects/system/insert.h"

#include "effects/dsp/modulators.h"
#include "effects/system/system_programs.h"

namespace qvl::fx {
namespace {

using namespace insert;

constexpr int kSmoothingRate = 25;

// Delays the audio, so that a detector hears it ahead of time.
Stereo LookAhead(TrqDspSim& dsp, Stereo x, int samples) {
  // The lanes lie 512 words apart, so a delay has to stay below that, or the left tap would reach
  // the right channel's samples. The callers use 88 and 441.
  constexpr int kRightLane = kInsertRegion + 512;
  const Stereo delayed = {dsp.ReadDelay(kInsertRegion + samples), dsp.ReadDelay(kRightLane + samples)};
  dsp.WriteDelay(kInsertRegion, x.left);
  dsp.WriteDelay(kRightLane, x.right);
  return delayed;
}

class CDSP_ifx_eq final : public StereoProgram<CDSP_ifx_eq> {
 public:
  using StereoProgram::StereoProgram;

  Stereo Tick(Stereo in) { return {left_.Run(in.left), right_.Run(in.right)}; }

 private:
  // Each channel has its own words, so a setting has to be written once for each of them.
  ShelfPair left_{*this, kEq[0], kClosedSection, kClosedSection};
  ShelfPair right_{*this, kEq[1], kClosedSection, kClosedSection};
};

// Clips the highs, and adds the harmonics back. Both paths are one sample late.
class EnhancerChannel {
 public:
  EnhancerChannel(TrqDspSim& dsp, const EnhancerCoefs& coefs)
      : highPass_(dsp, coefs.highPass, {Q15(21856), Q15(-21856), Q15(10944)}),
        lowPass_(dsp, coefs.lowPass, {Q15(11553), Q15(11553), Q15(9661)}),
        sensitivity_(dsp.BindCoef(coefs.sensitivity)),
        mix_(dsp.BindCoef(coefs.mix)) {}

  double Run(double x) {
    // Read before Run(x) takes in the new sample; moving that call up would end the one-sample
    // delay.
    const double dry = highPass_.input();
    // The gain is 512 / 64 = 8 times the sensitivity until the clip, which caps the result at 1/64
    // of full scale. At a sensitivity of 0.5, an output of 0.001 gives 0.004, while 0.01 reaches
    // 2.56, clips and gives about 0.0156.
    const double clipped = Saturate(512 * sensitivity_ * highPass_.output()) / 64;
    highPass_.Run(x);
    return mix_ * lowPass_.Run(clipped) + dry;
  }

 private:
  FirstOrder highPass_;
  FirstOrder lowPass_;
  const double& sensitivity_;
  const double& mix_;
};

class CDSP_ifx_eh final : public StereoProgram<CDSP_ifx_eh> {
 public:
  using StereoProgram::StereoProgram;

  Stereo Tick(Stereo in) { return {left_.Run(in.left), right_.Run(in.right)}; }

 private:
  EnhancerChannel left_{*this, kEnhancer[0]};
  EnhancerChannel right_{*this, kEnhancer[1]};
};

// Takes each channel's mid band out of the other, which removes what they share there.
class CDSP_ifx_ccancel final : public StereoProgram<CDSP_ifx_ccancel> {
 public:
  using StereoProgram::StereoProgram;

  Stereo Tick(Stereo in) {
    const auto [leftLow, leftMid, leftHigh] = left_.Run(in.left);
    const auto [rightLow, rightMid, rightHigh] = right_.Run(in.right);
    // A weight starts at 0.5, which doubled takes away the whole of the other side's mid band:
    // with 0.3 on both sides, 0.3 - 2 * 0.5 * 0.3 leaves 0. Lows and highs stay as they were.
    return {leftLow + leftMid - Saturate(2 * rightWeight_.FollowNow() * rightMid) + leftHigh,
            rightLow + rightMid - Saturate(2 * leftWeight_.FollowNow() * leftMid) + rightHigh};
  }

 private:
  Smoother leftWeight_{*this, kCancelWeight[0], 0.5, kSmoothingRate};
  Smoother rightWeight_{*this, kCancelWeight[1], 0.5, kSmoothingRate};
  BandSplitter left_{*this, kCancelBands[0]};
  BandSplitter right_{*this, kCancelBands[1]};
};

// The compressor and the limiter.
class CDSP_ifx_ktcp final : public StereoProgram<CDSP_ifx_ktcp> {
 public:
  explicit CDSP_ifx_ktcp(const ProgramSite& site) : StereoProgram(site) { BindCoef(kCompressorReset); }

  Stereo Tick(Stereo in) {
    const Stereo out = cell_.Run(16 * kUnity * in, LookAhead(*this, in, 88), level_.FollowNow());
    // Tested after Run(), so a reset acts from the next sample on, and repeats for as long as the
    // word is above 0.
    if (coef(kCompressorReset) > 0) cell_.ResetGain();
    return out;
  }

 private:
  Smoother level_{*this, kCompressorLevel, 0.25, kSmoothingRate};
  CompressorCell cell_{*this, kCompressor};
};

// A gate that opens while the level is above the threshold, and for a hold time after.
class CDSP_ifx_noizsup final : public StereoProgram<CDSP_ifx_noizsup> {
 public:
  explicit CDSP_ifx_noizsup(const ProgramSite& site) : StereoProgram(site) { BindCoef(kGateThreshold); }

  Stereo Tick(Stereo in) {
    const double rise = AbsSaturate(Mono(in) * 16 * kUnity) - envelope_;
    // Follows a rise almost at once, but falls by only 12/32768 of the distance in each sample, so
    // the dips within a wave do not shut the gate.
    envelope_ += rise * (rise >= 0 ? kUnity : Q15(12));

    const double threshold = coef(kGateThreshold) / 16;
    // Once above, the level has to drop under 74% of the threshold to count as below. A word of
    // 0.8 gives a threshold of 0.05, and above_ then holds down to 0.037.
    const double hysteresis = above_ ? threshold * 0.26 : 0;
    above_ = hysteresis + (envelope_ - threshold) >= 0;
    // Refilled while the level is above, then drained by half the step in each sample. The gate
    // goes on opening until this turns negative, so the hold lasts about 2 / step samples: 200 for
    // a step of 0.01.
    hold_ = above_ ? kUnity : Saturate(hold_ - holdStep_.Get() / 2);
    position_ = Saturate(hold_ >= 0 ? position_ + openStep_.Get() : position_ - closeStep_.Get());
    // Maps the position to a gain: -1 gives 0, 0 gives a half and 1 gives 1. The delay lets the
    // gate start to open before the sound arrives.
    return (0.5 * position_ + 0.5) * LookAhead(*this, in, 441);
  }

 private:
  WideValue holdStep_{*this, kGateHoldStep};
  WideValue openStep_{*this, kGateOpenStep};
  WideValue closeStep_{*this, kGateCloseStep};
  double envelope_ = 0;
  bool above_ = false;
  double hold_ = 0;
  double position_ = 0;  // From -1, shut, to 1.
};

// A test signal: two samples of opposite sign each time the trigger falls, and one when it is built.
class CDSP_ifx_impulse final : public StereoProgram<CDSP_ifx_impulse> {
 public:
  explicit CDSP_ifx_impulse(const ProgramSite& site) : StereoProgram(site) {
    BindCoef(kImpulseTrigger);
    BindCoef(kImpulseLevel, kUnity);
  }

  Stereo Tick(Stereo /*in*/) {
    // The sign flips in every sample, sounding or not, so the sign of a pulse's first sample
    // depends on when the trigger falls.
    toggle_ = toggle_ < 0 ? kUnity : -kUnity;
    // After a fall the age runs 0, 1, 2, 2 and so on, and only 0 and 1 sound. The cap keeps the
    // counter from growing without end.
    age_ = fall_.Rose(-coef(kImpulseTrigger)) ? 0 : std::min(age_ + 1, 2);
    const double out = age_ < 2 ? kUnity * toggle_ / 16 * coef(kImpulseLevel) : 0;
    return {out, out};
  }

 private:
  RiseDetector fall_;
  double toggle_ = 0;
  int age_ = 0;
};

}  // namespace

// An id without a case gets the thru program, so there is a factory for whatever is asked.
ProgramFactory FindInsertProgram(int id) {
  switch (id) {
    case kInsertEqId: return MakeProgram<CDSP_ifx_eq>;
    case kInsertEnhancerId: return MakeProgram<CDSP_ifx_eh>;
    case kInsertCompressorId: return MakeProgram<CDSP_ifx_ktcp>;
    case kNoiseSuppressorId: return MakeProgram<CDSP_ifx_noizsup>;
    case kCentreCancelId: return MakeProgram<CDSP_ifx_ccancel>;
    case kInsertRamClearId: return MakeProgram<RamClearProgram>;
    case kImpulseId: return MakeProgram<CDSP_ifx_impulse>;
    default: return MakeProgram<ThruProgram>;
  }
}

}  // namespace qvl::fx
