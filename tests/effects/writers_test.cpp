/*
 * Pins the words and addresses that the block-access writers send to the DSP driver. Recorder
 * takes the driver's place, and Written runs one writer against it and returns what arrived as a
 * row ordered by number. Most tests compare such a row with fixed numbers. The peak and speaker
 * tests instead put the words into a model of the filter and check its response in dB, so they
 * hold the meaning of the words rather than their exact values. The last test leaves the mixer
 * block to see how a slot's numbers are moved.
 */
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <map>
#include <numbers>

#include "effects/dsp/word_math.h"
#include "effects/writers/block_access.h"
#include "effects/writers/curves.h"

namespace qvl::fx {
namespace {

using Access = const CDspBlockAccess&;
using Row = std::vector<int>;

// Keeps the last word written to each number. Since the maps sort by index, the order of the
// writes doesn't show, and a second write to the same number hides the first.
class Recorder : public CWMDSPDrv {
 public:
  // The cast folds the word into signed 16 bits, so 32768 is recorded as -32768 and 53647 as
  // -11889. Expected rows must be given in that form.
  void WriteCoef(int index, int word) override { coefs[index] = static_cast<int16_t>(word); }
  // The shift is applied here but the result isn't narrowed, so a shifted word that outgrows 16
  // bits appears at its full size.
  void WriteCoefShifted(int index, int word, int shiftCode) override { coefs[index] = word << shiftCode; }
  void WriteParamWord(int, int) override {}
  // A delay address goes into both stores, an address word only into the image. Writers that read
  // an address back thus see either kind, while the addresses map lists only what came through
  // this call.
  void WriteDelayAddress(int index, int address) override { addresses[index] = image[index] = address; }
  void WriteAddressWord(int index, int address) override { image[index] = address; }
  int ReadDelayAddress(int index) const override { return image[index]; }

  std::map<int, int> coefs, addresses;
  // Starts at zero, so reading back an address that was never written gives 0.
  std::array<int, kAddressCount> image{};
};

// The words written, in the order of their numbers; then the addresses likewise.
Row Written(const std::function<void(Access)>& write, int tempo = 120) {
  Recorder recorder;
  write({recorder, kMixerBlock, tempo});
  Row row;
  for (const auto& [index, word] : recorder.coefs) row.push_back(word);
  for (const auto& [index, address] : recorder.addresses) row.push_back(address);
  return row;
}

// The arguments after the call form the expected row. Rows also compare by length, so a missing
// word or one written to an extra number fails too.
#define EXPECT_WRITES(call, ...) EXPECT_EQ(Written([&](Access a) { a.call; }), (Row{__VA_ARGS__}))

constexpr SectionCoefs kSection = {0, 1, 2};
constexpr WideCoef kWide = {0, 1};

TEST(Writers, CurvesPassThroughTheirKnownPoints) {
  using Writer = void (CDspBlockAccess::*)(int, int) const;
  using A = CDspBlockAccess;
  // Each entry maps inputs to expected words. The points sit at the ends of a curve and on both
  // sides of its bends and limits. WriteCoefClamped225 gives 108 * 225 = 24300, but 109 * 225 =
  // 24525 is held at 24320. WriteCoefLinear57 rises by 16384 / 288, about 56.89 a step, so 576
  // reaches 32768 and wraps to -32768, and 1151 ends at -57. WriteCoefReciprocal gives 32767 for
  // 0, where there is nothing to divide by.
  const std::pair<Writer, std::map<int, int>> kCurves[] = {
      {&A::WriteCoefLevel, {{0, 0}, {1, 180}, {4, 724}, {64, 13696}, {126, 32408}, {127, 32764}, {200, 32764}}},
      {&A::WriteCoefSweepCurve, {{1, 140}, {5, 704}, {126, 25132}, {127, 25408}}},
      {&A::WriteCoefLinear160, {{1, 160}, {2, 324}, {127, 29488}}},
      {&A::WriteCoefLinear204, {{0, 204}, {10, 2764}, {11, 3024}, {127, 32764}}},
      {&A::WriteCoefExpCurveA, {{0, 16}, {60, 16384}, {64, 25966}}},
      {&A::WriteCoefExpCurveB, {{0, 21}, {126, 30934}, {127, 32767}}},
      {&A::WriteCoefExpCurveD, {{0, 7}, {1, 164}, {127, 32729}}},
      {&A::WriteCoefExpCurveE, {{0, 100}, {51, 1024}, {127, 32766}}},
      {&A::WriteCoefRateCurve, {{0, 19}, {2, 21}, {127, 25537}}},
      {&A::WriteCoefFeedback, {{0, -32108}, {48, -652}, {49, 0}, {52, 1964}, {98, 32108}}},
      {&A::WriteCoefDoubled, {{89, 31328}, {90, -32768}}},
      {&A::WriteCoefLinear57, {{1, 57}, {127, 7225}, {288, 16384}, {575, 32711}, {576, -32768}, {1151, -57}}},
      {&A::WriteCoefReciprocal, {{0, 32767}, {1, 14861}, {2, 7430}, {3, 4954}, {14, 1061}, {22, 675}, {100, 149}}},
      {&A::WriteCoefFromTableA, {{0, 2048}, {1, 2299}, {23, 29193}, {24, 32767}}},
      {&A::WriteCoefFromTableC, {{0, 20675}, {1, 18427}, {36, 328}}},
      {&A::WriteCoefByteShifted, {{0, -32768}, {127, -256}}},
      {&A::WriteCoefClamped225, {{108, 24300}, {109, 24320}}},
      {&A::WriteCoefScaled256Capped, {{94, 24064}, {127, 24320}}},
      {&A::WriteCoefTimeCurve, {{0, 2}, {50, 220}, {60, 441}, {100, 2205}, {125, 4410}, {127, 4542}}},
  };
  for (const auto& curve : kCurves) {
    for (const std::pair<const int, int>& point : curve.second) {
      // Member pointers have no printable name, so a failure reports the position of the curve in
      // the table.
      EXPECT_EQ(Written([&](Access a) { (a.*curve.first)(0, point.first); }), Row{point.second})
          << "curve " << &curve - kCurves << " at " << point.first;
    }
  }
}

TEST(Writers, PairsAndMixes) {
  // At 50 both words are full, and moving to either side lowers only one of them: 1 cuts the
  // second to 652, and 75 halves the first to 16384.
  EXPECT_WRITES(WriteLinearBalancePair(0, 1, 1), 32764, 652);
  EXPECT_WRITES(WriteLinearBalancePair(0, 1, 50), 32764, 32764);
  EXPECT_WRITES(WriteLinearBalancePair(0, 1, 75), 16384, 32764);
  EXPECT_WRITES(WriteBalancePair(0, 1, 63), 24348, 24164);
  // The two words add up to 32767, so a full level leaves 3 for the other side.
  EXPECT_WRITES(WriteCoefLevelPair(0, 1, 127), 32764, 3);
  // One step of the first amount takes off 256: 1 gives 127 * 256 = 32512. Zero would give 32768,
  // which doesn't fit a signed word, hence 32767.
  EXPECT_WRITES(WriteCoefMix(0, 0, 0), 32767);
  EXPECT_WRITES(WriteCoefMix(0, 1, 0), 32512);
  EXPECT_WRITES(WriteCoefMix(0, 127, 100), 1280);
  EXPECT_WRITES(WriteCoefSigned127(0, 64, true), -16512);
  EXPECT_WRITES(WriteFixedCoefSet10Shifted(CoefRun<10>(0), 7), 256, 256, 4096, -32768, -32768, -32768, -32768, 4096,
                4096, 256);
}

// The rows read as b0, b1, a1 of (b0 + b1 z) / (1 - a1 z). In the low pass at cutoff 1, 37 + 37 +
// 32693 = 32767, which gives unity gain at DC. The high pass has opposite b0 and b1, which cancel
// there. A row of 32767, 0, 0 passes the signal unchanged.
TEST(Writers, FirstOrderSections) {
  EXPECT_WRITES(WriteLowPassCutoff18(kSection, 0), 920, 0, 31847);
  EXPECT_WRITES(WriteLowPassCutoff18(kSection, 17), 32767, 0, 0);
  EXPECT_WRITES(WriteLowPassCutoff33(kSection, 1), 37, 37, 32693);
  EXPECT_WRITES(WriteHighPassCutoff33(kSection, 1), 32731, -32731, 32693);
  EXPECT_WRITES(WriteHighPassCutoff33(kSection, 32), 32767, 0, 0);
  EXPECT_WRITES(WriteEqGainA(kSection, 0, 0), 2294, -239, 24546);
  // Step 15 is the flat middle of the range. Here 8192 * 24546 / 32768 is about 6137, so the zero
  // cancels the pole and a constant gain of a quarter remains.
  EXPECT_WRITES(WriteEqGainA(kSection, 0, 15), 8192, -6137, 24546);
  EXPECT_WRITES(WriteEqGainA(kSection, 0, 30), 29252, -21912, 3410);
  EXPECT_WRITES(WriteEqGainB(kSection, 0, 0), 16195, -32226, 31847);
  EXPECT_WRITES(WriteEqGainB(kSection, 0, 30), 16576, -32220, 32603);
  EXPECT_WRITES(WriteEqGainC(kSection, 15), 16384, -30952, 30952);
  EXPECT_WRITES(WriteEqGainC(kSection, 30), 16767, -31674, 32439);
  // One call fills a low pass and a high pass that share the pole 31330. 719 + 719 + 31330 = 32768
  // gives unity at DC for the first, and 2 * 32049 = 32768 + 31330 gives unity at half the sample
  // rate for the second.
  EXPECT_WRITES(WriteFilterRowB(kSection, {3, 4, 5}, 2), 719, 719, 31330, 32049, -32049, 31330);
  EXPECT_WRITES(WriteShelfEqA(kSection, 0, 36), 32767, -17920, 17920);
  EXPECT_EQ(Written([](Access a) { a.WriteShelfEqB(kSection, 1, 36); })[2], 32471);
  // The two words add up to 32768, as 739 + 32029 do, except at step 20, where the first stops at
  // 32767 and the damping is gone.
  EXPECT_WRITES(WriteDampingPair(0, 1, 0), 739, 32029);
  EXPECT_WRITES(WriteDampingPair(0, 1, 19), 24925, 7843);
  EXPECT_WRITES(WriteDampingPair(0, 1, 20), 32767, 0);
}

Row PeakWords(int band, int step, int q) {
  return Written([&](Access a) { a.WriteFilterSetByRate(CoefRun<8>(0), band, step, q); });
}

TEST(Writers, PeakingBankHoldsItsReferenceRows) {
  const Row kRows[] = {
      // Band, step, q; input, damping, integrator, gain.
      {0, 0, 0, 22485, -19852, -402, -23786},  {0, 0, 1, 24153, -10662, -432, -11893},
      {0, 0, 2, 25083, -5536, -449, -5947},    {0, 0, 3, 25575, -2823, -458, -2973},
      {0, 0, 4, 18157, -1425, -462, -2115},    {0, 14, 0, 25280, -4453, -452, -628},
      {0, 30, 0, 25365, -3982, -454, 23786},   {0, 30, 1, 25723, -2019, -460, 11892},
      {0, 16, 2, 12952, -1017, -464, 314},     {0, 15, 3, 6499, -510, -465, 0},
      {0, 30, 4, 3255, -256, -466, 11892},     {16, 0, 0, 3257, -3233, -2621, -26745},
      {16, 30, 0, 10866, -1918, -8745, 26745},
  };
  for (const Row& row : kRows) {
    const Row words = PeakWords(row[0], row[1], row[2]);
    // Only words 0, 3, 4 and 6 are compared. The band, step and q lead the row so that a failure
    // shows which case it was.
    EXPECT_EQ((Row{row[0], row[1], row[2], words[0], words[3], words[4], words[6]}), row);
  }
  // The gain word follows 10^(dB/20) - 1 with dB = step - 15. For band 0 and q 0 the factor is
  // about 5145, so step 21 (6 dB) gives 0.995 * 5145 = 5120. Band 9 with q 3 has half that factor,
  // hence 2560.
  Row boosts, narrowBoosts;
  for (int step = 15; step <= 30; ++step) {
    boosts.push_back(PeakWords(0, step, 0)[6]);
    narrowBoosts.push_back(PeakWords(9, step, 3)[6]);
  }
  EXPECT_EQ(narrowBoosts,
            (Row{0, 314, 666, 1061, 1504, 2002, 2560, 3186, 3889, 4677, 5562, 6554, 7668, 8917, 10319, 11892}));
  EXPECT_EQ(boosts,
            (Row{0, 628, 1332, 2122, 3009, 4004, 5120, 6373, 7778, 9355, 11124, 13109, 15337, 17836, 20640, 23786}));
}

// The delay of one sample at the given frequency, as a point on the unit circle. Putting it in
// place of z turns a filter's formula into its complex gain at that frequency.
std::complex<double> UnitDelay(double hertz) { return std::polar(1.0, -2 * std::numbers::pi * hertz / kSampleRate); }

TEST(Writers, EveryPeakReachesItsGainAtItsCentre) {
  constexpr int kCentres[] = {200,  250,  315,  400,  500,  630,  800,  1000, 1250,
                              1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000};
  for (int band = 0; band < 17; ++band) {
    for (int q = 0; q < 5; ++q) {
      // Steps 0, 9, 21 and 30 ask for -15, -6, +6 and +15 dB. Step 15 is left out, as its gain
      // word is 0 and the output is then the input whatever the filter does.
      for (int step : {0, 9, 21, 30}) {
        const Row w = PeakWords(band, step, q);
        const auto z = UnitDelay(kCentres[band]);
        // The feedback of the filter: a damping path delayed by one sample, plus an integrator, z
        // / (1 - z). The constants 16, 2 and 4 undo the scaling of the words, which can only hold
        // fractions below one.
        const auto loop = 16 * Q15(w[3]) * z + Q15(w[5]) * 2 * Q15(w[4]) * z / (1.0 - z);
        const auto bandPass = 4 * Q15(w[2]) * Q15(w[0]) * (1.0 + z) / (1.0 - z - 2 * Q15(w[2]) * loop);
        // The peak is the dry signal plus the scaled band-pass, so the gain word sets only the
        // height of the peak.
        EXPECT_NEAR(20 * std::log10(std::abs(1.0 + 4 * Q15(w[6]) * bandPass)), step - 15, 0.2) << band << " " << q;
      }
    }
  }
}

// The magnitude of the speaker simulator's chain, without its microphone and reflection, in dB.
double SpeakerGain(const Row& words, double hertz) {
  const auto w = [&](int i) { return Q15(words[i]); };
  const auto z = UnitDelay(hertz);
  // The first feedback word is stored halved, since the coefficient of a resonant pair can come
  // close to 2 and a Q15 word can't reach 1. The biquads treat their middle word likewise where b1
  // is 2; the third one, at 27, takes it unscaled.
  const auto poles = [&](int a1, int a2) { return 1.0 - 2 * w(a1) * z - w(a2) * z * z; };
  const auto biquad = [&](int i, double b1) {
    return (w(i) + b1 * w(i + 1) * z + w(i + 2) * z * z) / poles(i + 3, i + 4);
  };
  // This grows without bound towards 0 Hz, so the function can't be called with 0. In the next
  // line it stands in the denominator, once and squared, which makes that stage a second-order
  // high pass.
  const auto integrator = w(12) / (1.0 - z);
  const auto cut = 1.0 / (1.0 - w(14) * z * integrator - w(11) * z * integrator * integrator);
  const auto chain = (w(0) + w(1) * z) / (1.0 - w(2) * z) * cut * w(3) / poles(4, 5) * w(6) / poles(15, 16) *
                     biquad(17, 2) * biquad(22, 2) * biquad(27, 1);
  return 20 * std::log10(std::abs(4 * w(32) * w(35) * chain));
}

TEST(Writers, SpeakersAreBandLimitedAndDistinct) {
  std::vector<std::vector<double>> responses;
  for (int speaker = 0; speaker < 16; ++speaker) {
    const Row words = Written([&](Access a) { a.WriteFilterSetByRate16(CoefRun<38>(0), speaker); });
    std::vector<double> band;
    // 33 points, each 12 percent above the last, from 150 Hz to just below 6 kHz.
    for (double hertz = 150; hertz < 6000; hertz *= 1.12) band.push_back(SpeakerGain(words, hertz));
    const double top = std::ranges::max(band);
    // The loudest point in the band must lie between -4 and +10 dB.
    EXPECT_NEAR(top, 3, 7) << speaker;
    EXPECT_LT(SpeakerGain(words, 20), top - 10) << speaker;
    EXPECT_LT(SpeakerGain(words, 14000), top - 20) << speaker;
    // Each speaker is held against those before it, and a gap above 2 dB at one frequency is
    // enough. Levels aren't evened out first, so a difference in loudness alone counts as well.
    for (const auto& other : responses) {
      double distance = 0;
      for (size_t i = 0; i < band.size(); ++i) distance = std::max(distance, std::abs(band[i] - other[i]));
      EXPECT_GT(distance, 2) << speaker << " and " << &other - responses.data();
    }
    responses.push_back(band);
  }
}

TEST(Writers, TimesRatesAndPitch) {
  // A time is split at bit 15, and the upper part is multiplied by 2048. 2000 ms is 88200 samples,
  // or 2 * 32768 + 22664, giving 4096 and 22664. The next row takes its time from the tempo: note
  // 12 is a beat, 500 ms at 120, or 22050 samples. In the third, the note is longer than the limit
  // of 1000 ms, so 44100 samples are written.
  EXPECT_WRITES(WriteDelayTimeSplit(kWide, {0, 2000, 0, 2600}), 4096, 22664);
  EXPECT_WRITES(WriteDelayTimeSplit(kWide, {1, 0, 12, 2600}), 0, 22050);
  EXPECT_WRITES(WriteDelayTimeSplit(kWide, {1, 0, 21, 1000}), 2048, 11332);
  EXPECT_WRITES(WriteDelayTimeAddress(0, 100, {0, 0, 0, 0}), 101);
  EXPECT_WRITES(WriteAddressTimeCurve(0, 100, 0), 104);
  EXPECT_WRITES(WriteReverseDelayTime(kWide, {2, 3}, 4, {0, 0, 0, 0}), 0, 44, 2944, 8936, 510);
  EXPECT_WRITES(WriteReciprocalSplitA(kWide, 3), 63406 >> 8, 63406 & 255);
  EXPECT_WRITES(WriteReciprocalSplitB(kWide, 0), 19022 >> 8, 19022 & 255);
  EXPECT_WRITES(WriteLfoRate(kWide, 1), 19, 5);
  // The pair is one number with 256 low units to each high one: 760 * 256 + 219 = 194779. The
  // half-rate writer below gives 380 * 256 + 109 = 97389, half of it rounded down.
  EXPECT_WRITES(WriteLfoRateOrSync(kWide, {1, 1, 12}), 760, 219);  // 2 Hz
  EXPECT_WRITES(WriteLfoRateOrSyncHalf(kWide, {1, 1, 12}), 380, 109);
  EXPECT_WRITES(WriteLfoRateCurve101(kWide, 56), 209, 0);
  EXPECT_WRITES(WriteLfoRateCurve101(kWide, 100), 3804, 0);
  EXPECT_WRITES(WritePitchShift(CoefRun<4>(0), 1800, 4), 0, 0, 22579, 22579);
  EXPECT_WRITES(WritePitchShift(CoefRun<4>(0), 1200, 0), 5944, 78, 5644, 5644);
  EXPECT_WRITES(WritePitchShift(CoefRun<4>(0), 2400, 0), 53647 - 65536, 99, 5644, 5644);
}

// Without the lower limit a tempo of 0 would divide by zero. At tempo 1 a beat lasts 2646000
// samples and is cut to the limit of 100000, and the LFO number is 194779 / 120 = 1623, or 6 * 256
// + 87.
TEST(Writers, ATempoBelowOneCountsAsOne) {
  for (int tempo : {0, -1}) {
    EXPECT_EQ(NoteLengthToSamples(12, 100000, tempo), 100000);
    EXPECT_EQ(Written([](Access a) { a.WriteLfoRateOrSync(kWide, {1, 1, 12}); }, tempo), (Row{6, 87}));
  }
}

TEST(Writers, ReverbStructures) {
  EXPECT_WRITES(WriteAllpassTriple({0, 1, 2}, 0), 0, 32767, 0);
  // The middle word is 1 - g * g. For g = 26624 / 32768 = 0.8125 that is 0.33984, or 11136. With g
  // = 0 it would be 32768 and is held at 32767.
  EXPECT_WRITES(WriteAllpassTriple({0, 1, 2}, 26624), -26624, 11136, 26624);
  EXPECT_WRITES(WriteDecayCoefSet(CoefRun<4>(0), 127), 29870, -28376, -29870, 29870);
  EXPECT_WRITES(WriteScaledAddress({0, 1, 1}, 0), 1);

  Row gateTaps = {0,   46,  76,  93,  121, 144, 169, 198, 212, 250, 283, 320,
                  116, 164, 192, 213, 230, 260, 288, 313, 328, 369, 398, 436};
  // The table is scaled by the same function as the writer's taps, so this pins their spacing and
  // not the conversion.
  for (int& tap : gateTaps) tap = ScaleTimeToRate(tap);
  EXPECT_EQ(Written([](Access a) { a.WriteTapPairSet(CoefRun<25>(0), 1); }), gateTaps);
}

TEST(Writers, NumbersAndAddressesMoveWithTheSlot) {
  Recorder recorder;
  const int tempo = 120;
  const CDspBlockAccess slot(recorder, BlockOf(EffectUnit::kMfx2), tempo);
  slot.WriteCoefHalf(141);
  // The load must come before the copy, which reads address 13 back from the image. It isn't among
  // the addresses expected below because it enters the image alone.
  slot.LoadAddressWords({{13, kMfxRegion}});
  slot.CopyAddressWithOffset(14, 13, 46);
  slot.WriteDelayTimeAddress(15, 100, {0, 10, 0, 0});
  // This slot moves coefficient numbers up by 480, 141 to 621, and address numbers by 80, 14 to
  // 94.
  EXPECT_EQ(recorder.coefs, (std::map<int, int>{{621, 16384}}));
  EXPECT_EQ(recorder.addresses, (std::map<int, int>{{94, 0x41800 + 46}, {95, 0x40000 + 539}}));
}

}  // namespace
}  // namespace qvl::fx
