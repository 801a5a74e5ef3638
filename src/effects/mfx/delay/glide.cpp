/*
 * Runs the per-sample audio of three delays with a moving read point. In each Tick the taps are
 * read first, then the input is recorded with an echo as feedback, and the wet signal passes
 * through the mix and the output EQ. A tap and its EchoLine are separate members that meet through
 * the line's start address, so both must be given the same one.
 */
#include "effects/mfx/delay/glide.h"

#include "effects/mfx/delay/delay_blocks.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::glide {
namespace {

// It reads two samples further back than its time.
class GlidingTap {
 public:
  GlidingTap(TrqDspSim& dsp, int line, TimeGlide::Coefs time)
      : time_(dsp, time), tap_(dsp), start_(WordsToPosition(line)) {}

  // Floating-point sums depend on their order in the last bits, so the two read methods are not
  // interchangeable. Each takes one Next() from the glide, so a tap is read once per sample.
  double Read() { return tap_.Read(start_ + time_.Next() + kShortestDelay); }
  // The same sum in the shuffle delay's order.
  double ReadTimeLast() { return tap_.Read(start_ + kShortestDelay + time_.Next()); }

 private:
  TimeGlide time_;
  InterpolatedTap tap_;
  const double start_;
};

class CDSP_mfx_tmdly final : public CInternalMfx<CDSP_mfx_tmdly> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    // The echo has to be read before Record, which takes it as the feedback.
    const double echo = tap_.Read();
    line_.Record(Mono(in), echo);
    return outputEq_.Run(mix_.Run(in, pan_.Run(kUnity * echo)));
  }

 private:
  GlidingTap tap_{*this, kFirstLine, tmdly::kTime};
  EchoLine line_{*this, kFirstLine, tmdly::kFilters};
  SmoothedPan pan_{*this, tmdly::kPan};
  DryWetMix mix_{*this, kDelayMix};
  OutputEq outputEq_{*this, tmdly::kOutputEq, /*defaultLevel=*/0};
};

class CDSP_mfx_sttmdly final : public CInternalMfx<CDSP_mfx_sttmdly> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const Stereo echo = {leftTap_.Read(), rightTap_.Read()};
    // Each channel feeds back into its own line, with no crossing between them.
    leftLine_.Record(in.left, echo.left);
    rightLine_.Record(in.right, echo.right);
    return outputEq_.Run(mix_.Run(in, echo));
  }

 private:
  GlidingTap leftTap_{*this, kFirstLine, sttmdly::kTimes[0]};
  GlidingTap rightTap_{*this, kSecondLine, sttmdly::kTimes[1]};
  EchoLine leftLine_{*this, kFirstLine, sttmdly::kFilters.left};
  EchoLine rightLine_{*this, kSecondLine, sttmdly::kFilters.right};
  DryWetMix mix_{*this, kDelayMix};
  OutputEq outputEq_{*this, sttmdly::kOutputEq, /*defaultLevel=*/0};
};

// Tap A feeds back, whatever its level.
class CDSP_mfx_sfdly final : public CInternalMfx<CDSP_mfx_sfdly> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const double echo = tapA_.ReadTimeLast();
    // Tap B goes to the output alone and has no part in the feedback, but it too is read before
    // the line is recorded.
    const Stereo wet = outputA_.Run(echo) + outputB_.Run(tapB_.ReadTimeLast());
    line_.Record(Mono(in), echo);
    return outputEq_.Run(mix_.Run(in, wet));
  }

 private:
  GlidingTap tapA_{*this, kFirstLine, sfdly::kTimes[0]};
  GlidingTap tapB_{*this, kFirstLine, sfdly::kTimes[1]};
  EchoLine line_{*this, kFirstLine, sfdly::kFilters};
  TapOutput outputA_{*this, sfdly::kOutputA};
  TapOutput outputB_{*this, sfdly::kOutputB};
  DryWetMix mix_{*this, kDelayMix};
  OutputEq outputEq_{*this, sfdly::kOutputEq, /*defaultLevel=*/0};
};

}  // namespace

void AddPrograms(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_tmdly>(MfxProgramId::kTmdly);
  registry.AddProgram<CDSP_mfx_sttmdly>(MfxProgramId::kSttmdly);
  registry.AddProgram<CDSP_mfx_sfdly>(MfxProgramId::kSfdly);
}

}  // namespace qvl::fx::glide
