// The compressor and the limiter.
#include "effects/dsp/compressor_cell.h"
#include "effects/mfx/drive/family.h"
#include "effects/mfx/mfx_program.h"
#include "effects/mfx/output_stages.h"
#include "effects/mfx/wired_prm.h"
#include "effects/writers/curves.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

constexpr int kGain = 141;
constexpr int kLevel = 144;
constexpr CompressorCoefs kCell = CompressorAt(153);
constexpr StereoEqCoefs kOutputEq = StereoEqAt(184);
// A trigger, not a setting: Setup() pulses it, and Tick() resets the gain while it is above 0.
constexpr int kReset = 203;

// The detector hears the signal 2 ms before the gain acts on it.
class CDSP_mfx_ktcp final : public CInternalMfx<CDSP_mfx_ktcp> {
 public:
  // Binds the reset word for Tick(), which reads it through coef() and so needs no reference kept
  // here.
  explicit CDSP_mfx_ktcp(const ProgramSite& site) : CInternalMfx(site) { BindCoef(kReset); }

  // The cell gets the input twice: at once and eight times as large for the detector, and through
  // the delay for the gain to act on. A peak can thus start to pull the gain down before it
  // reaches the output. The reset comes after the cell has run, so it takes effect from the next
  // sample; the equalizer and the level follow last.
  Stereo Tick(Stereo in) {
    const Stereo compressed = cell_.Run(8 * in, lookAhead_.Run(in), gain_.Follow());
    if (coef(kReset) > 0) cell_.ResetGain();
    return output_.Run(compressed);
  }

 private:
  // 88 samples are 2 ms at 44.1 kHz. Both channels share one delay, which keeps them aligned.
  ShortDelay<88, Stereo> lookAhead_;
  // The envelope and the gain low-pass take the block noise, and only the sum of the level's product is saturated.
  CompressorCell cell_{*this,
                       kCell,
                       CompressorCell::LastFactor::kThreshold,
                       {.envelope = Store::kNoisy, .smoothing = Store::kNoisy, .clampsGained = false}};
  Smoother gain_{*this, kGain, 0.25};
  SmoothedOutputEq output_{*this, kOutputEq, kLevel};
};

// From entry 1 on, the word is 18873 divided by the value: 9437 at 2, 4718 at 4 and 149 at 127.
// The attack time therefore grows about evenly with the value. Entry 0 stands outside that rule
// and holds 32767, the fastest.
constexpr Table<128> kAttacks = {
    {32767, 18873, 9437, 6291, 4718, 3775, 3146, 2696, 2359, 2097, 1887, 1716, 1573, 1452, 1348, 1258, 1180, 1110, 1049,
     993,   944,   899,  858,  821,  786,  755,  726,  699,  674,  651,  629,  609,  590,  572,  555,  539,  524,  510,
     497,   484,   472,  460,  449,  439,  429,  419,  410,  402,  393,  385,  377,  370,  363,  356,  350,  343,  337,
     331,   325,   320,  315,  309,  304,  300,  295,  290,  286,  282,  278,  274,  270,  266,  262,  259,  255,  252,
     248,   245,   242,  239,  236,  233,  230,  227,  225,  222,  219,  217,  214,  212,  210,  207,  205,  203,  201,
     199,   197,   195,  193,  191,  189,  187,  185,  183,  181,  180,  178,  176,  175,  173,  172,  170,  169,  167,
     166,   164,   163,  161,  160,  159,  157,  156,  155,  153,  152,  151,  150,  149}};

// Falls by a constant ratio, about 3.6 % a step, so the word halves roughly every 19 steps: 17528
// at 0 and 8798 at 19. Higher values release more slowly.
constexpr Table<128> kReleases = {
    {17528, 16904, 16302, 15722, 15162, 14620, 14100, 13598, 13114, 12646, 12196, 11762, 11342, 10938, 10548, 10172,
     9810,  9460,  9124,  8798,  8486,  8184,  7892,  7610,  7340,  7078,  6826,  6582,  6348,  6122,  5904,  5694,
     5492,  5296,  5106,  4926,  4750,  4580,  4418,  4260,  4108,  3962,  3820,  3684,  3554,  3426,  3304,  3188,
     3074,  2964,  2858,  2756,  2658,  2564,  2472,  2384,  2300,  2218,  2138,  2062,  1990,  1918,  1850,  1784,
     1720,  1660,  1600,  1544,  1488,  1436,  1384,  1334,  1288,  1242,  1198,  1154,  1114,  1074,  1036,  998,
     964,   928,   896,   864,   834,   804,   774,   748,   720,   694,   670,   646,   624,   602,   580,   560,
     540,   520,   502,   484,   466,   450,   434,   418,   404,   390,   376,   362,   348,   336,   324,   312,
     302,   292,   280,   270,   262,   252,   242,   234,   226,   218,   210,   202,   196,   188,   182,   176}};

// The detector's weight, so a lower word is a higher threshold: 0.28 dB a step.
constexpr Table<128> kThresholds = {
    {20675, 20011, 19369, 18747, 18145, 17562, 16999, 16453, 15924, 15413, 14918, 14439, 13976, 13527, 13093, 12672,
     12265, 11871, 11490, 11121, 10764, 10419, 10084, 9760,  9447,  9144,  8850,  8566,  8291,  8025,  7767,  7518,
     7276,  7043,  6816,  6598,  6386,  6181,  5982,  5790,  5604,  5424,  5250,  5082,  4918,  4761,  4608,  4460,
     4317,  4178,  4044,  3914,  3788,  3667,  3549,  3435,  3325,  3218,  3115,  3015,  2918,  2824,  2733,  2646,
     2561,  2479,  2399,  2322,  2247,  2175,  2105,  2038,  1972,  1909,  1848,  1788,  1731,  1675,  1622,  1570,
     1519,  1470,  1423,  1377,  1333,  1290,  1249,  1209,  1170,  1132,  1096,  1061,  1027,  994,   962,   931,
     901,   872,   844,   817,   791,   766,   741,   717,   694,   672,   650,   629,   609,   590,   571,   552,
     535,   517,   501,   485,   469,   454,   440,   425,   412,   399,   386,   373,   361,   350,   339,   328}};

// The curves of WriteCoefQuad() for 1.5:1, 2:1, 4:1 and 100:1.
constexpr Table<4> kRatios = {{3, 6, 9, 13}};

// The compressor has a fixed release and ratio, and the limiter a fixed attack.
class CMfxKTCP final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  // Both types share the first steps, which give the cell an attack and a release before the gain
  // is reset. The compressor keeps that release, kReleases[0], and wires its attack; the limiter
  // replaces the attack with a fixed one and wires its release.
  void Setup() override {
    SelectProgram(MfxProgramId::kKtcp);
    // The gain starts from 1 with the slowest attack; the limiter then takes the fastest.
    dsp().WriteCoef(kCell.attack, kAttacks[127]);
    dsp().WriteCoef(kCell.release, kReleases[0]);
    Pulse(kReset);
    if (type() == EMEFX_TYPE_COMP) {
      // Entry 1 of kRatios is curve 6, which fixes the compressor at 2:1.
      WriteRatio(1);
      ControlCurve(EMEFX_COMP_ATK, kCell.attack, kAttacks);
      // The table runs from 20675 down to 328, a factor of 63 or about 36 dB, so turning the value
      // up raises the threshold and compresses less.
      ControlCurve(EMEFX_COMP_THRES, kCell.threshold, kThresholds);
      WireGainAndOutput(EMEFX_COMP_GAIN, EMEFX_COMP_EQ_LO, EMEFX_COMP_LEVEL);
    } else {
      // Must follow the pulse, or the reset would happen with the fastest attack instead of the
      // slowest.
      dsp().WriteCoef(kCell.attack, kAttacks[0]);
      ControlCurve(EMEFX_LIMIT_RELS, kCell.release, kReleases);
      ControlCurve(EMEFX_LIMIT_THRES, kCell.threshold, kThresholds);
      Wire(EMEFX_LIMIT_RATIO, [this](int ratio) { WriteRatio(ratio); });
      WireGainAndOutput(EMEFX_LIMIT_GAIN, EMEFX_LIMIT_EQ_LO, EMEFX_LIMIT_LEVEL);
    }
  }

 private:
  // The handler keeps a reference to the curve, so the table has to outlive it. The tables above
  // do, being constants at namespace scope; a temporary would not.
  void ControlCurve(int param, int coef, const Table<128>& curve) {
    Control(param, [this, coef, &curve](int value) { dsp().WriteCoef(coef, curve[value]); });
  }

  // WireEq() is given only the low gain's number, so the high gain has to be the parameter right
  // after it. The level is passed separately.
  void WireGainAndOutput(int gainParam, int lowParam, int levelParam) {
    WireWords(gainParam, &CDspBlockAccess::WriteCoefFromTableA, {kGain});
    WireEq(lowParam, kOutputEq);
    ControlLevel(levelParam, kLevel);
  }

  // `ratio` indexes kRatios and must lie between 0 and 3; 3, for example, picks curve 13, which is
  // 100:1.
  void WriteRatio(int ratio) const { dsp().WriteCoefQuad(kCell.curve, kRatios[ratio]); }
};

}  // namespace

// One program and one class serve both types; Setup() tells them apart by type().
void AddCompressor(MfxRegistry& registry) {
  registry.AddProgram<CDSP_mfx_ktcp>(MfxProgramId::kKtcp);
  registry.AddType<CMfxKTCP>(EMEFX_TYPE_COMP);
  registry.AddType<CMfxKTCP>(EMEFX_TYPE_LIMIT);
}

}  // namespace qvl::fx::drive
