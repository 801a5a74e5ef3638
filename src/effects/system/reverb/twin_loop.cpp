/*
 * Runs the general reverb a sample at a time. Tick filters and delays the mono input, sends it
 * through four all-passes and feeds the result to two loops, each of which takes back only its own
 * end from the sample before. Eight taps in the loops' delays make the stereo output. The
 * constructor gives the address and coefficient words their starting values, and the parameter
 * objects rewrite many of them later.
 */
#include "effects/system/reverb/twin_loop.h"

#include "effects/system/reverb/frame.h"

namespace qvl::fx::reverb {
namespace {

using namespace twin_loop;

// One pre-delay, four diffusers, and two all-passes and two delays in each loop: 1 + 4 + 8.
constexpr int kLineCount = 13;

// From the region's start: the write addresses of the thirteen lines, then their taps.
constexpr int kDefaultAddresses[] = {0x6001, 1,      919,  1297, 1408, 1485,  2151,  4065,  4879,  7219, 7962, 10099,
                                     10881,  0x6002, 918,  1296, 1407, 1484,  2150,  2628,  3700,  4064, 4878, 5463,
                                     6773,   7218,   7961, 8495, 9691, 10098, 10880, 11442, 12701, 13129};

constexpr CoefDefault kDefaults[] = {
    {kLoopGain, 0},
    {kInputLevel, kUnity},
    {kOutputLevel[0], kUnity},
    {kOutputLevel[1], kUnity},
    {kDiffusers[3].feedback, 0},
    {kDiffusers[3].forward, 0},
};

// A pre-delay and four all-passes feed two separate loops. With its all-pass words at 0 it is a delay with feedback.
class CDSP_rev_rev final : public CInternalReverb<CDSP_rev_rev, kLineCount> {
 public:
  explicit CDSP_rev_rev(const ProgramSite& site) : CInternalReverb(site, kGateOn) {
    int index = kPreDelayLine;
    // The list fills words 146 to 179, 13 write addresses and then 21 ends and taps, so its order
    // must match the Line constants.
    for (int offset : kDefaultAddresses) BindAddress(index++, kReverbRegion + offset);
    for (const Lattice& stage : kDiffusers) DeclareLattice(stage);
    for (const Loop& loop : kLoops) {
      for (const Lattice& stage : loop.allpasses) DeclareLattice(stage);
    }
    // Comes after the lattices, since the table names the last diffuser's two words again, with 0
    // in place of -0.5 and 0.5.
    Declare(kDefaults);
  }

  Stereo Tick(double in) {
    double diffused = coef(kInputLevel) * Delay(kPreDelay, kUnity * preFilter_.Run(in));
    for (const Lattice& stage : kDiffusers) diffused = Allpass(stage, diffused);
    diffused = Saturate(diffused);

    loopEnds_.left = Saturate(RunLoop(kLoops[0], diffused, leftDamping_.Run(loopEnds_.left)));
    loopEnds_.right = Noisy(RunLoop(kLoops[1], diffused, rightDamping_.Run(loopEnds_.right)));

    // The output is one sample late: the new taps are stored, and the previous ones go out.
    const Stereo taps = std::exchange(taps_, Saturate(SumTaps()));
    return {coef(kOutputLevel[0]) * taps.left, coef(kOutputLevel[1]) * taps.right};
  }

 private:
  void DeclareLattice(const Lattice& stage) {
    BindCoef(stage.feedback, -0.5);
    BindCoef(stage.forward, 0.5);
  }

  double Allpass(const Lattice& stage, double x) {
    double feed = 0;
    const double y = LatticeAllpass(x, End(stage.line), coef(stage.feedback), coef(stage.forward), feed);
    Feed(stage.line, feed);
    return y;
  }

  double RunLoop(const Loop& loop, double diffused, double damped) {
    double x = kUnity * diffused + kUnity * damped * coef(kLoopGain);
    // What comes back is the second delay's end, which the next sample damps and scales by the
    // loop gain.
    for (int i = 0; i < 2; ++i) x = Delay(loop.delays[i], Allpass(loop.allpasses[i], x));
    return x;
  }

  Stereo SumTaps() const {
    Stereo sum;
    for (const Loop& loop : kLoops) {
      for (Line delay : loop.delays) sum = sum + kUnity * Stereo{ReadTap(LeftTap(delay)), ReadTap(RightTap(delay))};
    }
    return sum;
  }

  FirstOrder preFilter_{*this, kPreFilter, kOpenSection};
  FirstOrder leftDamping_{*this, kLoops[0].damping, kOpenSection};
  FirstOrder rightDamping_{*this, kLoops[1].damping, kOpenSection};
  Stereo loopEnds_;
  Stereo taps_;
};

}  // namespace

std::unique_ptr<DspProgram> MakeTwinLoop(std::pmr::memory_resource& storage, const ProgramSite& site) {
  return MakeProgram<CDSP_rev_rev>(storage, site);
}

}  // namespace qvl::fx::reverb
