// The graphic equaliser: eight bands of one width.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/state_variable.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// Runs each channel through eight peaking bands in series and then scales both by one smoothed
// level. Each band has its own gain, while a single width serves them all. The parameter class
// writes every band to both channels, at the indices the audio class bound.
constexpr int kLevel = 141;
constexpr int kLeftBands = 146;
constexpr int kRightBands = 238;

// 250, 500, 1000, 1250, 2000, 3150, 4000 and 8000 Hz.
constexpr std::array kFrequencySteps = {1, 4, 7, 8, 10, 12, 13, 16};
constexpr int kBandCount = kFrequencySteps.size();

// PeakAt() spans eleven indices, so the bands sit end to end: the left ones fill 146 to 233 and
// the right ones 238 to 325.
constexpr PeakCoefs BandAt(int channel, int band) { return PeakAt(channel + 11 * band); }

class CDSP_mfx_spect final : public CInternalMfx<CDSP_mfx_spect> {
 public:
  using CInternalMfx::CInternalMfx;

  Stereo Tick(Stereo x) {
    for (int band = 0; band < kBandCount; ++band) x = {left_[band].Run(x.left), right_[band].Run(x.right)};
    return x * level_.Follow();
  }

 private:
  using Bands = std::array<PeakBand, kBandCount>;

  Bands MakeBands(int channel) {
    const auto band = [&](int index) { return PeakBand(*this, BandAt(channel, index)); };
    // A PeakBand has no default constructor, so this list must have exactly kBandCount entries.
    return {band(0), band(1), band(2), band(3), band(4), band(5), band(6), band(7)};
  }

  Bands left_ = MakeBands(kLeftBands);
  Bands right_ = MakeBands(kRightBands);
  Smoother level_{*this, kLevel};
};

class CMfxSPECTPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    SelectProgram(MfxProgramId::kSpect);
    for (int band = 0; band < kBandCount; ++band) {
      // Relies on the eight band parameters being numbered in a row, in the order of
      // kFrequencySteps. The width is listed because WriteBand() reads it too.
      Wire(EMEFX_SPECT_BAND1 + band, [this, band](int gain) { WriteBand(band, gain); }, {EMEFX_SPECT_WIDTH});
    }
    ControlLevel(EMEFX_SPECT_LEVEL, kLevel);
  }

 private:
  void WriteBand(int band, int gain) const {
    for (int channel : {kLeftBands, kRightBands}) {
      dsp().WriteFilterSetByRate(BandAt(channel, band).List(), kFrequencySteps[band], gain, Value(EMEFX_SPECT_WIDTH));
    }
  }
};

}  // namespace

void AddSpectrum(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_spect>(MfxProgramId::kSpect);
  registry.AddType<CMfxSPECTPrm>(EMEFX_TYPE_SPECT);
}

}  // namespace qvl::fx::filters
