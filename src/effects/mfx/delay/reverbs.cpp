#include "effects/mfx/delay/reverbs.h"

#include "effects/mfx/line_blocks.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/output_stages.h"

namespace qvl::fx::reverbs {
namespace {

// A reverb's lines lie end to end, so what is fed into them waits until all are read. It then passes the gate.
template <int kCount>
class Lines {
 public:
  // The addresses are those of the address words from kPreDelayLine on.
  Lines(TrqDspSim& dsp, int gateOn, std::span<const int> addresses) : dsp_(dsp), gate_(dsp, gateOn - 1, gateOn) {
    int index = kPreDelayLine;
    for (int address : addresses) dsp.BindAddress(index++, address);
  }

  void Feed(int line, double x) { feeds_[line - kPreDelayLine] = Saturate(x); }

  double Delay(Line line, double x) {
    Feed(line.write, x);
    return dsp_.ReadTap(line.end);
  }

  double Allpass(Line line, double x, double feedback, double forward) {
    return LatticeAllpass(x, dsp_.ReadTap(line.end), feedback, forward, feeds_[line.write - kPreDelayLine]);
  }

  // The last `noisyCount` lines take the block noise.
  void Write(int noisyCount = 0) {
    const double gate = gate_.Next();
    for (int i = 0; i < kCount; ++i) {
      const double x = gate * feeds_[i];
      dsp_.WriteDelay(dsp_.address(kPreDelayLine + i), i < kCount - noisyCount ? x : dsp_.Noisy(x));
    }
  }

 private:
  TrqDspSim& dsp_;
  WriteGate gate_;
  std::array<double, kCount> feeds_{};
};

// A pre-delay and four all-passes feed two separate loops. Each output is the sum of four taps in them.
class CDSP_mfx_rv final : public CInternalMfx<CDSP_mfx_rv> {
 public:
  explicit CDSP_mfx_rv(const ProgramSite& site) : CInternalMfx(site) {
    BindCoef(rv::kInputLevel, kUnity);
    DeclareLattices(rv::kDiffusers);
    for (const Loop& loop : rv::kLoops) DeclareLattices(loop.allpasses);
    // The last diffuser starts as a plain delay.
    for (int word : {rv::kDiffusers.back().feedback, rv::kDiffusers.back().forward}) BindCoef(word);
  }

  Stereo Tick(Stereo in) {
    double diffused =
        coef(rv::kInputLevel) * lines_.Delay(rv::kPreDelay, kUnity * preFilter_.Run(dcCut_.Run(Mono(in))));
    for (const Lattice& stage : rv::kDiffusers) diffused = Allpass(stage, diffused);
    diffused = kUnity * Saturate(diffused);

    const double loopGain = loopGain_.Follow();
    Stereo wet;
    for (size_t i = 0; i < rv::kLoops.size(); ++i) {
      const Loop& loop = rv::kLoops[i];
      double x = diffused + kUnity * dampings_[i].Run(loopEnds_[i]) * loopGain;
      for (size_t k = 0; k < loop.delays.size(); ++k) {
        const Line delay = loop.delays[k];
        x = lines_.Delay(delay, Allpass(loop.allpasses[k], x));
        wet = wet +
              kUnity * Stereo{ReadTap(reverb::twin_loop::LeftTap(delay)), ReadTap(reverb::twin_loop::RightTap(delay))};
      }
      loopEnds_[i] = x;
    }
    lines_.Write(/*noisyCount=*/2);
    return outputEq_.Run(mix_.Run(in, Saturate(wet)));
  }

 private:
  // The write addresses of the thirteen lines, then their taps.
  static constexpr int kAddresses[] = {kMfxRegion, 14337, 15255, 15633, 15744, 15821, 16487, 18401, 19215,
                                       21555,      22298, 24435, 25217, 6145,  15254, 15632, 15743, 15820,
                                       16486,      16964, 18036, 18400, 19214, 19799, 21109, 21554, 22297,
                                       22831,      24027, 24434, 25216, 25778, 27037, 27465};

  void DeclareLattices(std::span<const Lattice> stages) {
    for (const Lattice& stage : stages) {
      BindCoef(stage.feedback, -0.5);
      BindCoef(stage.forward, 0.5);
    }
  }

  double Allpass(const Lattice& stage, double x) {
    return lines_.Allpass(stage.line, x, coef(stage.feedback), coef(stage.forward));
  }

  FirstOrder dcCut_{*this, {159, 160, 161}, kDcBlocker};
  FirstOrder preFilter_{*this, rv::kPreFilter, kOpenSection};
  Lines<13> lines_{*this, rv::kGateOn, kAddresses};
  Smoother loopGain_{*this, rv::kLoopGain};
  std::array<FirstOrder, 2> dampings_{
      {{*this, rv::kLoops[0].damping, kOpenSection}, {*this, rv::kLoops[1].damping, kOpenSection}}};
  std::array<double, 2> loopEnds_{};
  DryWetMix mix_{*this, rv::kOutput.mix};
  SmoothedOutputEq outputEq_{*this, rv::kOutput.eq, rv::kOutput.level, kUnity};
};

// A pre-delay and four all-passes feed a line with twelve taps for each channel. With no loop, it stops dead.
class CDSP_mfx_gaterv final : public CInternalMfx<CDSP_mfx_gaterv> {
 public:
  explicit CDSP_mfx_gaterv(const ProgramSite& site) : CInternalMfx(site) {
    for (int tap = 0; tap < 2 * gaterv::kTapsPerSide; ++tap) {
      BindCoef(gaterv::kTapGains[tap], 0.5);
      BindAddress(gaterv::kFirstTap + tap, gaterv::kTapLineStart);
    }
  }

  Stereo Tick(Stereo in) {
    double diffused = lines_.Delay(gaterv::kPreDelay, dcCut_.Run(Mono(in)));
    for (Line line : kDiffusers) diffused = lines_.Allpass(line, diffused, -0.6, 0.6);
    lines_.Feed(gaterv::kTapLine, diffused / kTapHeadroom);
    const Stereo wet = kTapHeadroom * Stereo{SumTaps(0), SumTaps(gaterv::kTapsPerSide)};
    lines_.Write();
    return Noisy(outputEq_.Run(mix_.Run(in, Saturate(wet))));
  }

 private:
  static constexpr double kTapHeadroom = 8;
  static constexpr Line kDiffusers[] = {{14, 20}, {15, 21}, {16, 22}, {17, 23}};
  // The write addresses of the six lines, then the ends of the first five.
  static constexpr int kAddresses[] = {kMfxRegion, 14336, 15713, 16280, 16447, gaterv::kTapLineStart,
                                       6145,       15712, 16279, 16445, 16561};

  double SumTaps(int first) const {
    double sum = 0;
    for (int tap = first; tap < first + gaterv::kTapsPerSide; ++tap) {
      sum += ReadTap(gaterv::kFirstTap + tap) * coef(gaterv::kTapGains[tap]);
    }
    return sum;
  }

  FirstOrder dcCut_{*this, {156, 157, 158}, kDcBlocker};
  Lines<6> lines_{*this, gaterv::kGateOn, kAddresses};
  DryWetMix mix_{*this, gaterv::kOutput.mix, kUnity};
  SmoothedOutputEq outputEq_{*this, gaterv::kOutput.eq, gaterv::kOutput.level, kUnity};
};

}  // namespace

void AddPrograms(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_rv>(MfxProgramId::kRv);
  registry.AddProgram<CDSP_mfx_gaterv>(MfxProgramId::kGaterv);
}

}  // namespace qvl::fx::reverbs
