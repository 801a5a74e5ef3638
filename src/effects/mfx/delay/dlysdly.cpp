#include "effects/mfx/delay/delay_blocks.h"
#include "effects/mfx/delay/echo.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::echo::dlysdly {
namespace {

class Stage {
 public:
  Stage(TrqDspSim& dsp, const StageCoefs& coefs)
      : dsp_(dsp),
        line_(coefs.line),
        tap_(dsp, coefs.tap, DefaultTapOn(coefs.line)),
        feedback_(dsp, coefs.feedback),
        filters_(dsp, coefs.filters, kOpenSection, kDcBlocker) {}

  double Run(double in) {
    const double echo = Saturate(tap_.Read());
    dsp_.WriteDelay(line_, filters_.Run(Saturate(in + feedback_.Run(echo))));
    return kUnity * echo;
  }

 private:
  TrqDspSim& dsp_;
  const int line_;
  CrossfadedTap tap_;
  FeedbackPath feedback_;
  LineFilters filters_;
};

// The second delay repeats both the input and the first one's echoes.
class CDSP_mfx_dlysdly final : public CInternalMfx<CDSP_mfx_dlysdly> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo in) {
    const double first = first_.Run(Mono(in));
    const double second = second_.Run(first + Mono(in));
    return outputEq_.Run(mix_.Run(in, pan_.Run(Saturate(first + second))));
  }

 private:
  Stage first_{*this, kFirst};
  Stage second_{*this, kSecond};
  SmoothedPan pan_{*this, kPan};
  DryWetMix mix_{*this, kSeriesMix};
  OutputEq outputEq_{*this, kOutputEq, kUnity};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_dlysdly>(MfxProgramId::kDlysdly); }

}  // namespace qvl::fx::echo::dlysdly
