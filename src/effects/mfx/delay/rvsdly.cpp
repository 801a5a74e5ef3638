#include "effects/mfx/delay/delay_blocks.h"
#include "effects/mfx/delay/echo.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::echo::rvsdly {
namespace {

constexpr int kReadOffset = 220;

// Plays the first line backwards, a segment at a time. A loud enough input starts the first segment, and another
// follows each one in which the input was loud enough.
class Reverser {
 public:
  explicit Reverser(TrqDspSim& dsp)
      : dsp_(dsp),
        hold_(dsp.BindCoef(kHold)),
        threshold_(dsp.BindCoef(kThreshold, Q15(7))),
        slope_(dsp.BindCoef(kWindowSlope)),
        length_(dsp, kLength),
        windowRate_(dsp, kWindowRate),
        feedback_(dsp, kReverseFeedback),
        tap_(dsp, kFirstLine, kReadOffset, kTwoSamples),
        filters_(dsp, kReverseFilters, kClosedSection, kDcBlocker) {}

  double Run(double in) {
    const double returned = feedback_.Follow() * reversed_;
    Advance(Detect(Saturate(16 * returned) + in));
    const double backwards = tap_.Read(distance_);
    reversed_ = running_ ? backwards * AbsSaturate(16 * slope_ * windowPhase_) : 0;
    dsp_.WriteDelay(kFirstLine, filters_.Run(returned + in));
    return reversed_;
  }

 private:
  // It follows the positive peaks only.
  bool Detect(double x) {
    const double rise = Saturate(Saturate(kHeadroom * Saturate(x)) - level_);
    level_ = dsp_.Noisy(level_ + rise * (rise >= 0 ? kUnity : Q15(64)));
    return level_ >= threshold_;
  }

  // The tap falls back by two samples in each, so it moves against the recording at the normal speed.
  void Advance(bool loud) {
    if (hold_ == 0) {
      running_ = heard_ = false;
      distance_ = 0;
    }
    windowPhase_ = WrapUnit(windowRate_.Get() + windowPhase_);
    if (loud && !running_) StartSegment(/*running=*/true);
    heard_ |= loud;
    distance_ += WordsToPosition(2);
    if (distance_ >= length_.Get(1.0 / 16)) StartSegment(running_ && heard_);
  }

  void StartSegment(bool running) {
    running_ = running;
    heard_ = false;
    distance_ = windowPhase_ = 0;
  }

  TrqDspSim& dsp_;
  const double& hold_;
  const double& threshold_;
  const double& slope_;
  WideValue length_;
  WideValue windowRate_;
  Smoother feedback_;
  SweptTap tap_;
  LineFilters filters_;
  bool running_ = false;
  bool heard_ = false;  // Within this segment.
  double level_ = 0;
  double distance_ = 0;
  double windowPhase_ = 0;
  double reversed_ = 0;
};

// The reversed signal is heard, and goes on into a delay with three taps.
class CDSP_mfx_rvsdly final : public CInternalMfx<CDSP_mfx_rvsdly> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const double reversed = reverser_.Run(Mono(in));
    const Stereo wet =
        reverseOutput_.Run(reversed) + firstOutput_.Run(first_.Read()) + secondOutput_.Run(second_.Read());
    line_.Record(reversed, third_.Read());
    return outputEq_.Run(mix_.Run(in, wet));
  }

 private:
  Reverser reverser_{*this};
  CrossfadedTap first_{*this, kTaps[0], DefaultTapOn(kSecondLine)};
  CrossfadedTap second_{*this, kTaps[1], DefaultTapOn(kSecondLine)};
  CrossfadedTap third_{*this, kTaps[2], DefaultTapOn(kSecondLine)};
  EchoLine line_{*this, kSecondLine, kFilters, kClosedSection, kPlainOutput};
  TapOutput reverseOutput_{*this, kReverseOutput};
  TapOutput firstOutput_{*this, kTapOutputs[0]};
  TapOutput secondOutput_{*this, kTapOutputs[1]};
  DryWetMix mix_{*this, kReverseMix};
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_rvsdly>(MfxProgramId::kRvsdly); }

}  // namespace qvl::fx::echo::rvsdly
