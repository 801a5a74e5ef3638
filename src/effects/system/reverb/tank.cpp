/*
 * Makes the hall, room and plate reverbs, in which two chains of allpasses and delays feed one
 * another in a ring. Loops() takes one input sample through the pre-delay, two parallel diffusers
 * and the ring, and hands back what the diffusers gave. TankReverb adds fixed taps of the delay
 * lines to that, either a sample at a time through Tick() or, in Process(), for a whole block with
 * AVX2. Both ways share the lines and filters, and both rely on the frame writing the lines after
 * the sample's reads.
 */
#include "effects/system/reverb/tank.h"

#include "effects/system/reverb/frame.h"
#include "effects/system/reverb/tap_mix.h"

namespace qvl::fx::reverb {
namespace {

constexpr double kInputLevel = 0.75;

// An output is a fixed mix of fifteen taps and the other side's diffuser.
struct OutputTap {
  // The number of an address word, not a place in delay memory: address() and ReadTap() look it
  // up, so the tap moves when that word is written.
  int address;
  double gain;
};
struct OutputMix {
  double diffuserGain;
  std::array<OutputTap, 15> taps;
};

// A low-pass whose words no set-up writes.
class FixedLowPass {
 public:
  // Gain and pole add up to 1 wherever this is built, 0.78 + 0.22 and 0.04477 + 0.95523, so a
  // steady signal keeps its level.
  FixedLowPass(const TrqDspSim& dsp, double gain, double pole, Store store = Store::kNoisy)
      : state_(dsp, store), factors_{gain, 0, pole} {}

  double Run(double x) { return state_.Run(x, factors_); }

 private:
  SectionState state_;
  const SectionValues factors_;
};

// What one loop does to the tone of each round.
class LoopTone {
 public:
  LoopTone(TrqDspSim& dsp, const TankMap& map, int loop, Store store = Store::kNoisy)
      : low_(dsp, map.lowDamping[loop], kOpenSection),
        high_(dsp, map.highDamping[loop], kOpenSection),
        damping_(dsp, 0.78, 0.22, store) {}

  double Run(double x) { return damping_.Run(high_.Run(low_.Run(x))); }

 private:
  FirstOrder low_;
  FirstOrder high_;
  FixedLowPass damping_;
};

// What the two diffusers give the outputs in one sample.
struct Diffused {
  double first, second;
};

// The program's Loops(in) gives the diffusers' sample and feeds the lines. The output taps are then read for the whole
// block at once, after its samples have fed the lines: all but those that lie less than a block behind a line's write
// address, which a later sample of the block writes over, and which are read a sample at a time as before.
template <class Program, int kLines>
class TankReverb : public CInternalReverb<Program, kLines> {
  static constexpr int kTapsPerOutput = std::tuple_size_v<decltype(OutputMix::taps)>;
  // k / kTapsPerOutput picks the output and k % kTapsPerOutput the tap: with fifteen taps, k = 17
  // is the right output's third.
  static constexpr int kTapCount = 2 * kTapsPerOutput;  // The left output's, then the right's.

 public:
  [[gnu::flatten]] void Process(SlotBuffers& io) final {
    if (plain_) return this->ProcessPlain(io);
    std::array<TapReads, kTapCount> taps;
    std::array<int, kTapCount> late;  // The taps read a sample at a time.
    int lateCount = 0;
    std::array<Block, kTapCount> lateReads;
    FindReadsAhead();
    for (int k = 0; k < kTapCount; ++k) {
      const OutputTap& tap = mixes_[k / kTapsPerOutput].taps[k % kTapsPerOutput];
      // NextReads() may give a null pointer, and such a tap joins the late ones. Its pointer then
      // leads into lateReads, which stays unfilled until the samples have run, so the mixing has
      // to come after RunSamples().
      const double* reads = readsAhead_[k] ? this->NextReads(this->address(tap.address), kBlockSize) : nullptr;
      if (!reads) {
        late[lateCount++] = k;
        reads = lateReads[k].data();
      }
      taps[k] = {reads, tap.gain};
    }

    Block first, second;
    this->RunSamples(io, [&](int i, double in) {
      for (int n = 0; n < lateCount; ++n) {
        const int k = late[n];
        // Stored backwards: sample 0 goes to the last element and the last sample to element 0.
        // MixTapsAvx2() gets these and the NextReads() pointers in one list, so both must run in
        // the same direction.
        lateReads[k][kBlockSize - 1 - i] = this->ReadTap(mixes_[k / kTapsPerOutput].taps[k % kTapsPerOutput].address);
      }
      const Diffused diffused = static_cast<Program*>(this)->Loops(in);
      first[i] = diffused.first;
      second[i] = diffused.second;
    });
    Block left, right;
    // The diffusers cross over: the second goes to the left output and the first to the right, as
    // in Tick().
    MixTapsAvx2(mixes_[0].diffuserGain, second, std::span(taps).first(kTapsPerOutput), left);
    MixTapsAvx2(mixes_[1].diffuserGain, first, std::span(taps).last(kTapsPerOutput), right);
    for (int i = 0; i < kBlockSize; ++i) {
      const Stereo out = Saturate(Output(left[i], right[i]));
      io.out[0][i] = out.left;
      io.out[1][i] = out.right;
    }
  }

  // Loops() notes what it feeds and RunSamples() writes it after the sample, so these taps still
  // read the memory as it was before this sample's writes.
  Stereo Tick(double in) {
    const Diffused diffused = static_cast<Program*>(this)->Loops(in);
    return Output(Mix(mixes_[0], diffused.second), Mix(mixes_[1], diffused.first));
  }

 protected:
  TankReverb(const ProgramSite& site, const TankMap& map, std::span<const TankLine> lines,
             const std::array<OutputMix, 2>& mixes, Store inputStore, bool plain)
      : CInternalReverb<Program, kLines>(site, map.gateOn, inputStore),
        mixes_(mixes),
        plain_(plain || !__builtin_cpu_supports("avx2")),
        leftHighCut_(*this, {map.highCut[0].gain, 0.73798}, {map.highCut[0].pole, 0.26202}),
        rightHighCut_(*this, {map.highCut[1].gain, 0.73798}, {map.highCut[1].pole, 0.26202}) {
    this->BindAddress(map.preDelay.write, kReverbRegion);
    this->BindAddress(map.preDelay.end, kReverbRegion + 1);
    // Write words are numbered in a row from the pre-delay's, which has no entry in `lines`, hence
    // the - 1: the word after the pre-delay's takes lines[0]. A tap lies its length above the
    // line's start.
    ForEachTap(map, lines, [&](ScaledAddress tap) {
      const int start = kReverbRegion + lines[tap.source - map.preDelay.write - 1].start;
      this->BindAddress(tap.source, start);
      this->BindAddress(tap.destination, start + tap.length);
    });
    // The loop sets every entry, and the two calls after it replace entries 1 and 2, so they must
    // stay below it.
    for (int index : map.decay) this->BindCoef(index, 0.40926);
    this->BindCoef(map.decay[1], -0.3887);
    this->BindCoef(map.decay[2], -0.40926);
  }

  // The stage passes all frequencies alike only if `tap` is 1 - gain * gain. The diffusers' 26624
  // / 32768 = 0.8125 gives 1 - 0.66016 = 0.33984, and -0.5 gives 0.75; change the two together.
  void DeclareAllpasses(std::span<const Stage> stages, double gain, double tap) {
    for (const Stage& stage : stages) {
      this->BindCoef(stage.coefs.feedback, -gain);
      this->BindCoef(stage.coefs.tap, tap);
      this->BindCoef(stage.coefs.direct, gain);
    }
  }

  double Allpass(const Stage& stage, double x) {
    // Feed() keeps one value per line until the end of the sample, so a stage may run once a
    // sample; a second run would replace the first one's feed.
    const double end = this->End(stage.line);
    this->Feed(stage.line, x + this->coef(stage.coefs.feedback) * end);
    return this->coef(stage.coefs.direct) * x + this->coef(stage.coefs.tap) * end;
  }

  // The loop gain for the highs, and about unity for what `lows` holds: the bass rings longer.
  double HoldLows(double x, double lows, int gain, int cut) const {
    // With gain 0.4 and cut -0.4, a steady 1 that `lows` follows gives 1 + 0.4 - 0.4 = 1, while a
    // fast 1 that it misses, with `lows` at 0, gives 0.4.
    return lows + this->coef(gain) * x + this->coef(cut) * lows;
  }

 private:
  double Mix(const OutputMix& mix, double diffuser) const {
    double sum = mix.diffuserGain * diffuser;
#pragma GCC unroll 15
    for (const OutputTap& tap : mix.taps) sum += tap.gain * this->ReadTap(tap.address);
    return sum;
  }

  Stereo Output(double left, double right) { return kUnity * Stereo{leftHighCut_.Run(left), rightHighCut_.Run(right)}; }

  // Which output taps no write of a later sample reaches within a block, looked at again after address writes.
  void FindReadsAhead() {
    if (checkedWrites_ == this->addressWrites()) return;
    checkedWrites_ = this->addressWrites();
    for (int k = 0; k < kTapCount; ++k) {
      const int address = this->address(mixes_[k / kTapsPerOutput].taps[k % kTapsPerOutput].address);
      readsAhead_[k] = true;
      for (int line = 0; line < kLines; ++line) {
        // With the write address 10 above the tap's, the write ten samples later lands on what the
        // tap has just read, so the tap is late; 0 means this very sample's write. With it 10
        // below, the difference wraps under the mask to a large number and the tap can be read
        // ahead.
        const uint32_t behind = this->address(kPreDelayLine + line) - address;
        if ((behind & DspMemory::kDelayMask) < kBlockSize) readsAhead_[k] = false;
      }
    }
  }

  // A reference, so the table must outlive the program; the two kOutputs tables are static
  // constants.
  const std::array<OutputMix, 2>& mixes_;
  // Also set when the processor lacks AVX2, because Process() calls MixTapsAvx2() without a
  // further test.
  const bool plain_;
  uint32_t checkedWrites_ = 0;
  std::array<bool, kTapCount> readsAhead_{};
  OnePole leftHighCut_;
  OnePole rightHighCut_;
};

}  // namespace

namespace hall {
namespace {

constexpr std::array<Line, 2> kDiffuserGaps = {{{148, 167}, {151, 170}}};
constexpr std::array<Line, 3> kFirstLoopDelays = {{{160, 199}, {162, 206}, {164, 213}}};
constexpr std::array<Line, 3> kSecondLoopDelays = {{{154, 178}, {156, 185}, {158, 191}}};

constexpr std::array<OutputMix, 2> kOutputs = {{
    {0.87501,
     {{{192, 0.272},
       {195, -0.35},
       {197, 0.273},
       {200, 0.365},
       {203, -0.363},
       {205, 0.275},
       {208, -0.368},
       {211, 0.275},
       {173, 0.368},
       {175, -0.355},
       {177, 0.273},
       {180, -0.36},
       {183, 0.28},
       {186, 0.381},
       {189, -0.356}}}},
    {0.87501,
     {{{194, 0.363},
       {196, -0.361},
       {198, 0.27},
       {202, -0.361},
       {204, 0.27},
       {207, 0.361},
       {210, -0.5},
       {212, 0.267},
       {174, -0.358},
       {176, 0.275},
       {179, 0.368},
       {182, -0.363},
       {184, 0.27},
       {187, -0.363},
       {190, 0.265}}}},
}};

// The hall and the room. They differ in their lines, and in that the hall keeps four words free of the block noise.
class CDSP_rev_brhl final : public TankReverb<CDSP_rev_brhl, 19> {
 public:
  CDSP_rev_brhl(const ProgramSite& site, std::span<const TankLine> lines, Store store, bool plain)
      : TankReverb(site, kMap, lines, kOutputs, store, plain),
        firstTone_(*this, kMap, 0, store),
        diffuserNoise_(BindNoise(store)) {
    DeclareAllpasses(kDiffusers, Q15(26624), 0.33984);
    DeclareAllpasses(kLoopAllpasses, -0.5, 0.75);
    // Stages 0 and 3 were bound with -0.5 just above; this call replaces their values and has to
    // come after.
    DeclareAllpasses(std::array{kLoopAllpasses[0], kLoopAllpasses[3]}, -0.33252, 0.88943);
  }

  // Feeds nineteen lines: the pre-delay, four diffusers, two gaps, six loop allpasses and six loop
  // delays. Another line needs a larger count in the base class's arguments, because the frame
  // holds and writes just that many feeds.
  Diffused Loops(double in) {
    const double delayed = Delay(kMap.preDelay, kInputLevel * in);
    const double first = Allpass(kDiffusers[1], Delay(kDiffuserGaps[0], Allpass(kDiffusers[0], delayed)));
    const double second = Allpass(kDiffusers[3], Delay(kDiffuserGaps[1], Allpass(kDiffusers[2], delayed)));

    // This end gives what the last Feed() below stored in an earlier sample, which closes the ring
    // from the second half to the first without a value depending on itself.
    double x = firstTone_.Run(first + coef(kIntoFirstLoop) * End(kSecondLoopDelays[2]));
    x = coef(kInnerGains[0]) * Delay(kFirstLoopDelays[0], Allpass(kLoopAllpasses[0], x));
    x = coef(kInnerGains[1]) * Delay(kFirstLoopDelays[1], Allpass(kLoopAllpasses[1], x));
    x = coef(kIntoSecondLoop) * Delay(kFirstLoopDelays[2], Allpass(kLoopAllpasses[2], x));

    x = secondTone_.Run(Delay(kSecondLoopDelays[0], Allpass(kLoopAllpasses[3], second + x)));
    x = HoldLows(x, lows_.Run(x), kLowGain, kLowCut);
    x = coef(kInnerGains[2]) * Delay(kSecondLoopDelays[1], Allpass(kLoopAllpasses[4], x));
    Feed(kSecondLoopDelays[2], Allpass(kLoopAllpasses[5], x));

    return {Saturate(first), Saturate(second + diffuserNoise_)};
  }

 private:
  LoopTone firstTone_;
  LoopTone secondTone_{*this, kMap, 1};
  FixedLowPass lows_{*this, 0.04477, 0.95523};
  const double& diffuserNoise_;
};

}  // namespace
}  // namespace hall

namespace plate {
namespace {

constexpr std::array<Line, 2> kFirstLoopDelays = {{{154, 178}, {156, 186}}};
constexpr std::array<Line, 3> kSecondLoopDelays = {{{158, 194}, {160, 202}, {162, 209}}};

constexpr std::array<OutputMix, 2> kOutputs = {{
    {0.5,
     {{{172, -0.5},
       {174, 0.5},
       {176, 0.37},
       {179, 0.5},
       {181, -0.375},
       {184, 0.37},
       {188, 0.5},
       {190, -0.5},
       {192, 0.37},
       {195, -0.5},
       {198, 0.37},
       {200, 0.375},
       {203, 0.5},
       {206, -0.37},
       {208, 0.375}}}},
    {0.5,
     {{{170, 0.5},
       {173, 0.5},
       {175, -0.38},
       {177, 0.36},
       {180, -0.5},
       {183, 0.37},
       {185, 0.37},
       {189, -0.5},
       {191, 0.5},
       {193, 0.37},
       {197, -0.5},
       {199, 0.37},
       {201, 0.375},
       {204, 0.48},
       {207, 0.37}}}},
}};

// Short diffusers of three stages, with no gaps, make it dense from the start.
class CDSP_rev_plate final : public TankReverb<CDSP_rev_plate, 17> {
 public:
  CDSP_rev_plate(const ProgramSite& site, bool plain) : TankReverb(site, kMap, kLines, kOutputs, Store::kNoisy, plain) {
    DeclareAllpasses(kDiffusers, Q15(26624), 0.33984);
    DeclareAllpasses(kLoopAllpasses, -0.33252, 0.88943);
  }

  // Seventeen lines are fed here: the pre-delay, six diffuser stages, five loop allpasses and five
  // loop delays.
  Diffused Loops(double in) {
    const double delayed = Delay(kMap.preDelay, kInputLevel * in);
    const double first = Allpass(kDiffusers[2], Allpass(kDiffusers[1], Allpass(kDiffusers[0], delayed)));
    const double second = Allpass(kDiffusers[5], Allpass(kDiffusers[4], Allpass(kDiffusers[3], delayed)));

    double x = first + coef(kIntoFirstLoop) * End(kSecondLoopDelays[2]);
    x = firstTone_.Run(coef(kInnerGains[0]) * Delay(kFirstLoopDelays[0], Allpass(kLoopAllpasses[0], x)));
    x = coef(kIntoSecondLoop) * Delay(kFirstLoopDelays[1], Allpass(kLoopAllpasses[1], x));

    x = secondTone_.Run(Delay(kSecondLoopDelays[0], Allpass(kLoopAllpasses[2], second + x)));
    // No filter splits off the lows, so with opposite gain and cut nearly the whole signal passes:
    // at 0.4 and -0.4 the factor is 0.99997 + 0.4 - 0.399988 = 0.999982.
    x = HoldLows(x, 0.99997 * x, kLowGain, kLowCut);
    x = coef(kInnerGains[1]) * Delay(kSecondLoopDelays[1], Allpass(kLoopAllpasses[3], x));
    Feed(kSecondLoopDelays[2], Allpass(kLoopAllpasses[4], x));

    return {Noisy(first), Noisy(second)};
  }

 private:
  LoopTone firstTone_{*this, kMap, 0};
  LoopTone secondTone_{*this, kMap, 1};
};

}  // namespace
}  // namespace plate

std::unique_ptr<DspProgram> MakeTank(std::pmr::memory_resource& storage, const ProgramSite& site, ReverbProgramId id,
                                     bool plain) {
  switch (id) {
    case kRoomId: return BuildIn<hall::CDSP_rev_brhl>(storage, site, hall::kRoomLines, Store::kNoisy, plain);
    case kHallId: return BuildIn<hall::CDSP_rev_brhl>(storage, site, hall::kHallLines, Store::kPlain, plain);
    default: return BuildIn<plate::CDSP_rev_plate>(storage, site, plain);
  }
}

// The false leaves the choice to the processor: block mixing where AVX2 is there, a sample at a
// time otherwise.
std::unique_ptr<DspProgram> MakeRoom(std::pmr::memory_resource& storage, const ProgramSite& site) {
  return MakeTank(storage, site, kRoomId, false);
}
std::unique_ptr<DspProgram> MakeHall(std::pmr::memory_resource& storage, const ProgramSite& site) {
  return MakeTank(storage, site, kHallId, false);
}
std::unique_ptr<DspProgram> MakePlate(std::pmr::memory_resource& storage, const ProgramSite& site) {
  return MakeTank(storage, site, kPlateId, false);
}

}  // namespace qvl::fx::reverb
