/*
 * Runs a delay with four taps on one line, whose outputs are summed, scaled for each side, mixed
 * with the dry input and equalised.
 */
#include "effects/mfx/delay/delay_blocks.h"
#include "effects/mfx/delay/echo.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::echo::mltdly {
namespace {

struct Tap {
  // All four taps start at the same place, 44100 past the start of the line.
  Tap(TrqDspSim& dsp, const TapCoefs& coefs)
      : time(dsp, coefs.time, DefaultTapOn(kFirstLine)), output(dsp, coefs.output) {}

  CrossfadedTap time;
  TapOutput output;
};

// Four taps on one mono line. The first feeds back, whatever its level.
class CDSP_mfx_mltdly final : public CInternalMfx<CDSP_mfx_mltdly> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    // The first tap is read once, and the value is used both for its output and, before its level
    // and pan, as feedback. All taps are read before Record.
    const double echo = first_.time.Read();
    Stereo wet = first_.output.Run(echo);
    for (Tap& tap : others_) wet = wet + tap.output.Run(tap.time.Read());
    line_.Record(Mono(in), echo);
    return outputEq_.Run(mix_.Run(in, wetGains_.Run(wet)));
  }

 private:
  Tap first_{*this, kTaps[0]};
  std::array<Tap, 3> others_{{{*this, kTaps[1]}, {*this, kTaps[2]}, {*this, kTaps[3]}}};
  EchoLine line_{*this, kFirstLine, kFilters};
  SideGains wetGains_{*this, kWetGains};
  DryWetMix mix_{*this, kDelayMix};
  OutputEq outputEq_{*this, kOutputEq, /*defaultLevel=*/0};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_mltdly>(MfxProgramId::kMltdly); }

}  // namespace qvl::fx::echo::mltdly
