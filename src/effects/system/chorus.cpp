#include "effects/system/chorus.h"

#include "effects/dsp/delay_taps.h"
#include "effects/dsp/filters.h"
#include "effects/dsp/modulators.h"
#include "effects/system/system_programs.h"

namespace qvl::fx {
namespace {

struct ChorusOutput {
  Stereo wet;
  double toReverb;
};

// Runs `ChorusOutput Program::Tick(double in)` for each sample.
template <class Program>
class CInternalChorus : public DspProgram {
 public:
  using DspProgram::DspProgram;

  [[gnu::flatten]] void Process(SlotBuffers& io) final {
    for (int i = 0; i < kBlockSize; ++i) {
      const ChorusOutput out = static_cast<Program*>(this)->Tick(Noisy(Take(io.in[0][i])));
      io.out[0][i] = Saturate(out.wet.left);
      io.out[1][i] = Saturate(out.wet.right);
      io.out[2][i] = Saturate(out.toReverb);
      StepSample();
    }
  }
};

}  // namespace

namespace chorus {
namespace {

constexpr SectionCoefs kDcCut = SectionAt(977);
constexpr int kLineLength = 0x4000;

constexpr CoefDefault kDefaults[] = {
    {kDepth, 0.5},     {kFeedback, 0},      {kRate.coarse, Q15(48695)}, {kRightPhase, -1}, {kPreDelay[0], 0},
    {kPreDelay[1], 0}, {kLevel[0], kUnity}, {kLevel[1], kUnity},        {kReverbSend, 0},
};

// One line, read by two taps that a triangle moves. The left one feeds back.
class CDSP_cho_cho final : public CInternalChorus<CDSP_cho_cho> {
 public:
  explicit CDSP_cho_cho(const ProgramSite& site) : CInternalChorus(site) { Declare(kDefaults); }

  ChorusOutput Tick(double in) {
    const double feed = tone_.Run(dcCut_.Run(in + coef(kFeedback) * lastLeft_));
    const double phase = lfo_.Next();
    const double left = left_.Read(Position(kPreDelay[0], AbsSaturate(phase)));
    const double right = right_.Read(Position(kPreDelay[1], Triangle(phase, coef(kRightPhase))));
    lastLeft_ = Saturate(left);
    WriteDelay(kChorusRegion, Saturate(feed));
    WriteDelay(kChorusRegion + kLineLength, 0);
    return {{coef(kLevel[0]) * left, coef(kLevel[1]) * right}, Mono({lastLeft_, Saturate(right)}) * coef(kReverbSend)};
  }

 private:
  // The pre-delay word counts in samples, and the depth word in sixteenths of one.
  double Position(int preDelay, double sweep) const {
    return WordsToPosition(kChorusRegion) + (coef(preDelay) / 16 + coef(kDepth) / 256 * sweep);
  }

  FirstOrder dcCut_{*this, kDcCut, kLowDcBlocker};
  FirstOrder tone_{*this, kTone, kOpenSection};
  Lfo lfo_{*this, kRate, kAlign};
  InterpolatedTap left_{*this};
  InterpolatedTap right_{*this};
  double lastLeft_ = 0;
};

}  // namespace
}  // namespace chorus

namespace chorus_delay {
namespace {

constexpr SectionCoefs kDcCut = SectionAt(991);

constexpr CoefDefault kDefaults[] = {
    {kFeedback, 0}, {kCentreLevel, kUnity}, {kLeftLevel, kUnity}, {kRightLevel, kUnity}};

// One line with a left, a right and a centre tap. The centre feeds back. The weights of each pair of taps are stored
// words, so each stops at 1: a tap at rest passes at unity, as in every other delay.
class CDSP_cho_dly final : public CInternalChorus<CDSP_cho_dly> {
 public:
  explicit CDSP_cho_dly(const ProgramSite& site) : CInternalChorus(site) { Declare(kDefaults); }

  ChorusOutput Tick(double in) {
    const double feed = damping_.Run(Saturate(dcCut_.Run(in)) + coef(kFeedback) * lastCentre_);
    const double centre = centre_.Read();
    const Stereo wet = {left_.Read() * coef(kLeftLevel) + centre * coef(kCentreLevel),
                        right_.Read() * coef(kRightLevel) + centre * coef(kCentreLevel)};
    lastCentre_ = Noisy(centre);
    WriteDelay(kChorusRegion, Saturate(feed));
    return {wet, toReverb_.Run(wet.right)};
  }

 private:
  FirstOrder dcCut_{*this, kDcCut, kLowDcBlocker};
  FirstOrder damping_{*this, kDamping, kOpenSection};
  CrossfadedTap left_{*this, kLeftTaps, kChorusRegion + 6000};
  CrossfadedTap right_{*this, kRightTaps, kChorusRegion + 12000};
  CrossfadedTap centre_{*this, kCentreTaps, kChorusRegion + 24000};
  ShortDelay<11> toReverb_;
  double lastCentre_ = 0;
};

}  // namespace
}  // namespace chorus_delay

ProgramFactory FindChorusProgram(int id) {
  switch (id) {
    case kChorusId: return MakeProgram<chorus::CDSP_cho_cho>;
    case kChorusDelayId: return MakeProgram<chorus_delay::CDSP_cho_dly>;
    case kChorusRamClearId: return MakeProgram<RamClearProgram>;
    default: return MakeProgram<SilentProgram>;
  }
}

}  // namespace qvl::fx
