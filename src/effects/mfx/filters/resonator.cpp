// The sympathetic resonator: the undamped strings and the case of a piano, as a dense network of delays.
#include "effects/mfx/filters/family.h"
#include "effects/mfx/filters/peak_prm.h"
#include "effects/mfx/mfx_program.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::filters {
namespace {

// The input is summed to mono, filtered, scaled by the depth and smeared by four short all-passes.
// It then enters two halves of a loop, each fed by the end of the other's last delay, so sound
// circulates and fades by the decay factor at each crossing. Each channel adds seven taps from the
// long delays to its own dry input and passes the mix through the lid filters, shelves, a peak and
// a level. The parameter class writes the coefficients, and mutes the channels while it swaps a
// lid.
constexpr int kDepth = 141;
constexpr int kDiffusion = 144;
constexpr int kDecay = 147;
constexpr int kLidOn = 150;
constexpr SectionCoefs kPreHighPass = SectionAt(162);
constexpr SectionCoefs kPreLowPass = SectionAt(165);
// Spelled out because the layout differs from PeakAt(170), which would give 174 for the damping,
// 170 for the integrator and 173 for its weight.
constexpr PeakCoefs kPrePeak = {175, 176, 178, 173, 171, 174, 180, 179};
constexpr int kGateStep = 361;
constexpr int kGateOn = 362;

struct Line {
  int start, length;
};

// Start and length in delay memory. Each start plus its length must stay below the next start, as
// in 6144 + 1264 = 7408, below 7680. The loop lines further down follow the same rule.
constexpr Line kDiffusers[] = {{6144, 1264}, {7680, 520}, {8448, 152}, {8704, 105}};

// Half of the figure of eight.
struct HalfCoefs {
  Line firstAllpass, firstDelay, secondAllpass, secondDelay;
  SectionCoefs lowPass, highPass;
};

// The four long delays of the two halves add up to 21842 samples, about half a second at 44.1 kHz,
// before the all-passes add theirs.
constexpr HalfCoefs kFirst = {{10240, 1415}, {14336, 4075},  {18432, 2343},
                              {22528, 6739}, SectionAt(212), SectionAt(215)};
constexpr HalfCoefs kSecond = {{30720, 1581}, {34816, 4549},  {43008, 2250},
                               {47104, 6479}, SectionAt(236), SectionAt(239)};

// A band-pass whose output, times the gain, is added to its input.
struct LidBandCoefs {
  BiquadCoefs filter;
  int gain;
};

struct ChannelCoefs {
  std::array<int, 7> taps;  // Addresses in the four long delays.
  int dry, wet;
  int lidHighPass;
  LidBandCoefs lidLow, lidHigh;
  EqCoefs shelves;
  PeakCoefs mid;
  int level;

  // The order must match the columns of kLids, since SetLid() pairs the two lists by position.
  constexpr CoefList<11> LidList() const {
    const BiquadCoefs& low = lidLow.filter;
    const BiquadCoefs& high = lidHigh.filter;
    return {lidHighPass, low.b0, low.b2, low.a1, low.a2, lidLow.gain, high.b0, high.b2, high.a1, high.a2, lidHigh.gain};
  }
};

// Each lid band takes six indices from its first one, with the fifth left out. For the left
// channel, lid is 278, so the low band has its gain at 284 and the high band starts at 285; eq is
// 319, so the level is at 337.
constexpr ChannelCoefs ChannelAt(const std::array<int, 7>& taps, int balance, int lid, int eq) {
  const auto band = [](int first) {
    return LidBandCoefs{{first + 1, kNoCoef, first, first + 2, first + 3}, first + 5};
  };
  return {taps, balance, balance + 1, lid, band(lid + 1), band(lid + 7), EqAt(eq), PeakAt(eq + 6), eq + 18};
}

// Each tap has to fall between the start and the end of a long delay: 14993 is 657 samples into
// the line at 14336. A changed line start or length therefore means checking the taps as well.
constexpr ChannelCoefs kLeft = ChannelAt({14993, 23333, 37199, 49612, 17932, 26836, 53019}, 259, 278, 319);
constexpr ChannelCoefs kRight = ChannelAt({16471, 25138, 35350, 47877, 38829, 28681, 51328}, 270, 300, 340);

// From the taps to the output.
class Channel {
 public:
  Channel(TrqDspSim& dsp, const ChannelCoefs& coefs) : dsp_(dsp), coefs_(coefs) {
    for (int index : {coefs.dry, coefs.wet}) dsp.BindCoef(index, kUnity);
    for (int index : {coefs.lidHighPass, coefs.lidLow.gain, coefs.lidHigh.gain, coefs.level}) dsp.BindCoef(index);
  }

  double Run(double dry, double lidGain) {
    double resonance = 0;
    for (int tap : coefs_.taps) resonance += dsp_.ReadDelay(tap);
    const double mix = Saturate(resonance * dsp_.coef(coefs_.wet) + dry * dsp_.coef(coefs_.dry));
    // The lid gain acts both before and after the filters. A fade thus starves their states as
    // well as silencing their output, and halfway down, at 0.5, it passes only about a quarter.
    return mid_.Run(shelves_.Run(Saturate(lidGain * Lid(lidGain * mix)))) * dsp_.coef(coefs_.level);
  }

 private:
  double Lid(double x) {
    // rumble_ is a slow follower, and subtracting it leaves a high-pass. A word of 128 is 1/256
    // per sample, about 27 Hz at 44.1 kHz; 964 gives about 206 Hz.
    const double high = x - rumble_;
    rumble_ = dsp_.Noisy(rumble_ + high * dsp_.coef(coefs_.lidHighPass));
    const double body = high + dsp_.coef(coefs_.lidLow.gain) * lidLow_.Run(high);
    // The high band is fed with the body, which already holds the low band, so the two gains
    // interact. A negative gain cuts where a positive one boosts.
    return Saturate(body + dsp_.coef(coefs_.lidHigh.gain) * lidHigh_.Run(body));
  }

  // These two come first because the filters below are initialised from them, and members are
  // built in the order of declaration.
  TrqDspSim& dsp_;
  const ChannelCoefs coefs_;
  double rumble_ = 0;
  Biquad lidLow_{dsp_, coefs_.lidLow.filter, 1};
  Biquad lidHigh_{dsp_, coefs_.lidHigh.filter, 1};
  ShelfPair shelves_{dsp_, coefs_.shelves};
  PeakBand mid_{dsp_, coefs_.mid};
};

class CDSP_mfx_symreso2 final : public CInternalMfx<CDSP_mfx_symreso2> {
 public:
  using CInternalMfx::CInternalMfx;

  // No line is read where another is written, so reads and writes may alternate.
  Stereo Tick(Stereo in) {
    constexpr double kInputGain = Q15(-8704);
    // Both gains are fetched once, ahead of the first Allpass() or Write(), so all lines of one
    // sample use the same values.
    allpassGain_ = diffusion_.Follow();
    writeGain_ = gate_.Next();

    double x = prePeak_.Run(preLowPass_.Run(preHighPass_.Run(Mono(in) * kInputGain)));
    x = Saturate(x * depth_.Follow());
    for (Line line : kDiffusers) x = Allpass(line, x);
    x = Saturate(x);

    const double decay = decay_.Follow();
    // The halves feed each other crosswise. A full trip round the loop passes the decay factor
    // twice.
    RunHalf(first_, x + decay * Read(kSecond.secondDelay));
    RunHalf(second_, x + decay * Read(kFirst.secondDelay));

    const double lidGain = 2 * lidOn_.Follow();
    return {left_.Run(in.left, lidGain), right_.Run(in.right, lidGain)};
  }

 private:
  struct Half {
    Half(TrqDspSim& dsp, const HalfCoefs& coefs)
        : lines(coefs), lowPass(dsp, coefs.lowPass, kClosedSection), highPass(dsp, coefs.highPass, kClosedSection) {}

    const HalfCoefs lines;
    FirstOrder lowPass, highPass;
  };

  void RunHalf(Half& half, double x) {
    Write(half.lines.firstDelay, half.highPass.Run(half.lowPass.Run(Allpass(half.lines.firstAllpass, x))));
    // Reads the far end of the delay whose start was just written, so the new sample arrives here
    // only after the full length.
    Write(half.lines.secondDelay, Allpass(half.lines.secondAllpass, Read(half.lines.firstDelay)));
  }

  // With the damper down the line gets nothing, and what is left is a gain of 0.5.
  double Allpass(Line line, double x) {
    const double delayed = Read(line);
    // At an allpassGain_ of 1 this is a true all-pass: the 0.5 fed back and the 0.5 fed forward
    // balance out. A lower gain makes the stored sound fade.
    const double sum = x - 0.5 * delayed;
    Write(line, allpassGain_ * sum);
    return 0.5 * sum + delayed;
  }

  double Read(Line line) const { return ReadDelay(line.start + line.length); }
  // The write gain reaches every line through here, so at 0 the whole network fills with silence.
  void Write(Line line, double x) { WriteDelay(line.start, Saturate(x) * writeGain_); }

  Smoother depth_{*this, kDepth};
  Smoother diffusion_{*this, kDiffusion};
  Smoother decay_{*this, kDecay};
  Smoother lidOn_{*this, kLidOn};
  WriteGate gate_{*this, kGateStep, kGateOn};
  double allpassGain_ = 0;
  double writeGain_ = 0;
  FirstOrder preHighPass_{*this, kPreHighPass, kClosedSection};
  FirstOrder preLowPass_{*this, kPreLowPass, kClosedSection};
  PeakBand prePeak_{*this, kPrePeak};
  Half first_{*this, kFirst};
  Half second_{*this, kSecond};
  Channel left_{*this, kLeft};
  Channel right_{*this, kRight};
};

// From wide open to shut, in the order of LidList().
constexpr Table<6, Words<11>> kLids = {{{
    {128, 336, -336, 32408, -32096, -8196, 2752, -2752, 29692, -27264, 10928},
    {128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {100, 592, -592, 32144, -31584, 13520, 2008, -2008, 30548, -28752, -10868},
    {256, 700, -700, 32044, -31368, 13520, 6424, -6424, 25836, -19920, -14340},
    {640, 844, -844, 31876, -31076, 25504, 10996, -10996, 21068, -10780, -18132},
    {964, 936, -936, 31776, -30896, 28956, 12516, -12516, 19260, -7736, -21140},
}}};

// Indexed by the pedal from 0 to 127. It rises slowly at first: step 58 has reached only 57 of the
// final 511.
constexpr Table<128> kDamperCurve = {
    {0,   0,   0,   0,   1,   1,   1,   2,   2,   2,   3,   3,   4,   4,   5,   5,   6,   6,   7,   8,   8,   9,
     10,  11,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  24,  25,  26,  27,  29,  30,  31,  33,
     34,  35,  37,  38,  40,  41,  43,  45,  46,  48,  50,  51,  53,  55,  57,  59,  61,  63,  65,  67,  69,  72,
     74,  77,  79,  82,  85,  87,  90,  94,  97,  100, 103, 107, 111, 115, 119, 123, 127, 131, 136, 141, 146, 151,
     156, 162, 167, 173, 179, 185, 192, 198, 205, 212, 219, 227, 234, 242, 250, 258, 266, 275, 283, 292, 301, 311,
     320, 330, 340, 350, 360, 371, 381, 392, 403, 414, 426, 437, 449, 461, 473, 486, 498, 511}};

class CMfxSYMRESO2Prm final : public PeakPrm {
 public:
  explicit CMfxSYMRESO2Prm(const MfxSite& site) : PeakPrm(site) {}

  void Setup() override {
    SelectProgram(MfxProgramId::kSymreso2);
    dsp().WriteCoefHalf(kGateOn);
    Control(EMEFX_SYMRESO_DEPTH, [this](int depth) { SetDepth(depth); });
    Control(EMEFX_SYMRESO_DAMP, [this](int pedal) { SetDamp(pedal); });
    WireBand(EMEFX_SYMRESO_PRE_LPF, kPreLowPass, EMEFX_SYMRESO_PRE_HPF, kPreHighPass);
    WirePeak(EMEFX_SYMRESO_PKG_FREQ, kPrePeak);
    // Both halves get the same damping, so the sound is filtered alike whichever half it is in.
    for (const HalfCoefs& half : {kFirst, kSecond})
      WireBand(EMEFX_SYMRESO_HF_DAMP, half.lowPass, EMEFX_SYMRESO_LF_DAMP, half.highPass);
    Wire(EMEFX_SYMRESO_LID, [this](int lid) { SetLid(lid); });
    for (const ChannelCoefs& channel : {kLeft, kRight}) {
      // Dry and wet are set once to a constant balance. The user's amount acts through the depth,
      // ahead of the loop.
      dsp().WriteLinearBalancePair(channel.dry, channel.wet, 20);
      WireShelves(channel.shelves);
      WirePeak(EMEFX_SYMRESO_MID_FREQ, channel.mid);
    }
    WireLevel(EMEFX_SYMRESO_LEVEL, {kLeft.level, kRight.level});
  }

 private:
  // The last quarter of the range is the steepest.
  void SetDepth(int depth) const {
    // The two pieces meet at 68 for a depth of 96, and 127 maps to 68 + 31 * 59 / 31 = 127. The
    // slope goes from about 0.7 to 1.9.
    dsp().WriteCoefScaled256(kDepth, depth < 96 ? depth * 68 / 96 : 68 + (depth - 96) * 59 / 31);
  }

  // The first half of the pedal's travel frees the strings, and the rest mostly lengthens their ring.
  void SetDamp(int pedal) const {
    // Pedal 0 gives 8448, 58 gives 8448 + 2080 = 10528, and 127 gives 8448 + 18651 = 27099, a
    // factor of about 0.83 and so still below 1.
    dsp().WriteCoef(kDecay, 8448 + 73 * kDamperCurve[pedal] / 2);
    // Rises in a straight line to 30720 at pedal 58 and stays there.
    dsp().WriteCoef(kDiffusion, std::min(pedal, 58) * 30720 / 58);
  }

  // The output fades out while the filters change.
  void SetLid(int lid) const {
    dsp().WriteCoefZero(kLidOn);
    // The fade needs time to reach the output. Without the wait the new filter words would land
    // while the old sound is still passing.
    timing().WaitDspSettleMs11();
    for (const ChannelCoefs& channel : {kLeft, kRight}) dsp().WriteCoefs(channel.LidList(), kLids[lid]);
    dsp().WriteCoefHalf(kLidOn);
  }

  void WireBand(int lowPassParam, SectionCoefs lowPass, int highPassParam, SectionCoefs highPass) {
    Wire(lowPassParam, [this, lowPass](int step) { dsp().WriteLowPassCutoff33(lowPass, step); });
    Wire(highPassParam, [this, highPass](int step) { dsp().WriteHighPassCutoff33(highPass, step); });
  }

  // Runs once per channel, so each gain parameter is wired twice. The indices are captured by
  // value because the handlers outlive the call.
  void WireShelves(EqCoefs eq) {
    Wire(EMEFX_SYMRESO_LO_GAIN,
         [this, eq](int gain) { dsp().WriteEqGainB(eq.low, Value(EMEFX_SYMRESO_LO_FREQ), gain); },
         {EMEFX_SYMRESO_LO_FREQ});
    Wire(EMEFX_SYMRESO_HI_GAIN,
         [this, eq](int gain) { dsp().WriteEqGainA(eq.high, Value(EMEFX_SYMRESO_HI_FREQ), gain); },
         {EMEFX_SYMRESO_HI_FREQ});
  }
};

}  // namespace

void AddResonator(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_symreso2>(MfxProgramId::kSymreso2);
  registry.AddType<CMfxSYMRESO2Prm>(EMEFX_TYPE_SYMRESO);
}

}  // namespace qvl::fx::filters
