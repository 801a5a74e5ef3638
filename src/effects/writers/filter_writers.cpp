// The writers of first-order filters, shelves and peaking sections.
#include <numbers>

#include "effects/dsp/word_math.h"
#include "effects/writers/block_access.h"
#include "effects/writers/curves.h"

namespace qvl::fx {
namespace {

// A section's words are the gains of the input, of the previous input and of the previous output,
// so this one passes the signal unfiltered.
constexpr Words<3> kOpen = {kFullWord, 0, 0};
constexpr int kFlatStep = 15;

constexpr Table<17> kThirdOctave17 = {
    {200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000}};

constexpr Table<31> kThirdOctave31 = {{16,   20,   25,   32,   40,   50,   63,    80,    100,  125,  160,
                                       200,  250,  315,  400,  500,  630,  800,   1000,  1250, 1600, 2000,
                                       2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 15000}};

// The low-pass and high-pass gains and their pole, at kThirdOctave17.
constexpr Table<17> kTypeLowGains = {
    {458, 572, 716, 906, 1125, 1406, 1766, 2181, 2684, 3365, 4110, 4995, 6087, 7422, 8884, 10647, 12797}};
// Each gain is half of 32768 plus the pole, and the low gain at the same index supplies the rest
// to within a few units: (32768 + 31845) / 2 = 32306, and 458 + 32306 = 32764. Change the three
// tables together.
constexpr Table<17> kTypeHighGains = {{32306, 32191, 32048, 31859, 31639, 31358, 30998, 30583, 30079, 29398, 28653,
                                       27769, 26677, 25341, 23880, 22116, 19970}};
constexpr Table<17> kTypePoles = {{31845, 31619, 31328, 30950, 30510, 29949, 29228, 28402, 27396, 26033, 24544, 22770,
                                   20586, 17919, 14996, 11465, 7172}};

// These are within four units of the last seven entries of kTypePoles, so the steps run from 2 to
// 8 kHz.
constexpr Table<7> kUpperCrossoverPoles = {{24546, 22770, 20590, 17920, 14996, 11466, 7172}};
// Likewise close to the first seven entries of kTypePoles, for 200 to 800 Hz.
constexpr Table<7> kLowerCrossoverPoles = {{31848, 31622, 31330, 30952, 30514, 29952, 29230}};

// Unity at DC: the two inputs add up to 1 - pole, which the feedback divides out again.
Words<3> LowPass(double pole) { return {ToWord((1 - pole) / 2), ToWord((1 - pole) / 2), ToWord(pole)}; }
// Unity at the top, where successive samples alternate in sign and the two inputs add up to 1 +
// pole.
Words<3> HighPass(double pole) { return {ToWord((1 + pole) / 2), -ToWord((1 + pole) / 2), ToWord(pole)}; }

Words<3> Cutoff33(Words<3> (*design)(double), int step) {
  // Steps 1 to 31 select 16 Hz to 15 kHz. Step 0, step 32 and anything beyond leave the section
  // open, and the test comes before the lookup, so no step reads outside the table.
  return step < 1 || step > 31 ? kOpen : design(Bilinear(Prewarp(kThirdOctave31[step - 1])));
}

// Six steps double the gain, about 1 dB each: step 15 gives 1, step 21 gives 2 and step 30 gives
// 5.66.
double ShelfGain(int step) { return std::exp2((std::clamp(step, 0, 30) - kFlatStep) / 6.0); }

// Unity at DC. The programs take both input words four times.
Words<3> HighShelf(double hertz, int step) {
  const double gain = ShelfGain(step);
  // A boost moves only the pole and a cut only the zero, so equal steps up and down from flat are
  // mirror images. At step 15 the two coincide and cancel.
  const double zero = Bilinear(Prewarp(hertz) / std::min(gain, 1.0));
  const double pole = Bilinear(Prewarp(hertz) * std::max(gain, 1.0));
  const double scale = (1 - pole) / (1 - zero);
  // A boost makes the scale exceed one, more than a word can hold, hence the quarters.
  return {ToWord(scale / 4), ToWord(-scale * zero / 4), ToWord(pole)};
}

// Unity at the top. The programs take the first word twice.
Words<3> LowShelf(double hertz, int step) {
  const double gain = ShelfGain(step);
  const double zero = Bilinear(Prewarp(hertz) * std::min(gain, 1.0));
  const double pole = Bilinear(Prewarp(hertz) / std::max(gain, 1.0));
  const double scale = (1 + pole) / (1 + zero);
  // Only the first word needs halving: zero / (1 + zero) stays below a half and 1 + pole below
  // two, so the second product stays below one.
  return {ToWord(scale / 2), ToWord(-scale * zero), ToWord(pole)};
}

// A state-variable resonator whose band output is added to the input.
struct Peak {
  int input, damping, integrator, gain;
};

double HalfAngle(int band) { return std::numbers::pi * kThirdOctave17[band] / kSampleRate; }

double PeakGainWord(int band, int step, int q) {
  constexpr double kScale = 5144.345;
  const double gain = DecibelsToGain(step - kFlatStep);
  const double unit = kScale * std::tan(HalfAngle(band)) / HalfAngle(band);
  // The flat step falls in this branch and yields 0, so the band adds nothing. At step 30 with q
  // above 0 the word is 5144.345 / 2 * (5.623 - 1), or 11892; cuts give negative words.
  if (step >= kFlatStep) return (q == 0 ? unit : kScale / 2) * (gain - 1);
  return -unit * (1 / gain - 1) / (1 << q) * (q == 4 ? 1.4225 : 1);
}

// All boosts of a width share the resonator of the strongest, and differ only in their gain word.
Peak DesignPeak(int band, int step, int q) {
  // Designing every step from flat upwards as step 30 also keeps the divisor of the input word
  // below from being zero, as it would be at step 15.
  const int designStep = step < kFlatStep ? step : 30;
  const double gain = DecibelsToGain(designStep - kFlatStep);
  const double angle = HalfAngle(band);
  const double square = std::tan(angle) * std::tan(angle);
  // Each q step halves the width, and a cut widens it by the inverse of its gain.
  const double width = square / (angle * 0.5 * (1 << q) * std::min(gain, 1.0));
  const double norm = std::sin(angle) * (1 + width + square);
  const double damping = -width / (16 * norm);
  // Dividing by the gain word makes the product of input and gain independent of how that word is
  // scaled. Both signs flip between boost and cut, so the input word stays positive.
  return {.input = Round((1 - gain) * damping * 0x1p30 / PeakGainWord(band, designStep, q)),
          .damping = ToWord(damping),
          .integrator = ToWord(-square / norm),
          .gain = Round(PeakGainWord(band, step, q))};
}

}  // namespace

void CDspBlockAccess::WriteLowPassCutoff18(SectionCoefs coefs, int step) const {
  // Gain and pole add up to kFullWord, which keeps the level at DC the same at each cutoff. From
  // step 17 on the pole is 0 and the section is open.
  const int gain = step < 17 ? Floor(32768 * (1 - HalfPowerPole(kThirdOctave17[step]))) : kFullWord;
  WriteSection(coefs, {gain, 0, kFullWord - gain});
}

void CDspBlockAccess::WriteLowPassByType17(SectionCoefs coefs, int type, int step) const {
  // All three rows are built before the type picks one, so the step must be from 0 to 16 even for
  // type 0, which ignores it.
  const Table<3, Words<3>> rows = {{{kOpen,
                                     {kTypeLowGains[step], kTypeLowGains[step], kTypePoles[step]},
                                     {kTypeHighGains[step], -kTypeHighGains[step], kTypePoles[step]}}}};
  WriteSection(coefs, rows[type]);
}

void CDspBlockAccess::WriteLowPassCutoff33(SectionCoefs coefs, int step) const {
  WriteSection(coefs, Cutoff33(LowPass, step));
}

void CDspBlockAccess::WriteHighPassCutoff33(SectionCoefs coefs, int step) const {
  WriteSection(coefs, Cutoff33(HighPass, step));
}

void CDspBlockAccess::WriteRateTriple(SectionCoefs coefs, int step) const {
  // Twice the input word plus the pole comes to 32768 within one unit, as in 2 * 6540 + 19689 =
  // 32769, so the filters differ in cutoff but not in level at DC.
  static constexpr Table<8, Words<3>> kRows = {{{kOpen,
                                                 kOpen,
                                                 {12358, 12358, 8051},
                                                 {9225, 9225, 14319},
                                                 {6540, 6540, 19689},
                                                 {4954, 4954, 22861},
                                                 {3163, 3163, 26441},
                                                 {1127, 1127, 30514}}}};
  WriteSection(coefs, kRows[step]);
}

void CDspBlockAccess::WriteEqGainA(SectionCoefs coefs, int corner, int step) const {
  WriteSection(coefs, HighShelf(Table<3>{{2000, 4000, 8000}}[corner], step));
}

void CDspBlockAccess::WriteEqGainB(SectionCoefs coefs, int corner, int step) const {
  WriteSection(coefs, LowShelf(corner == 0 ? 200 : 400, step));
}

void CDspBlockAccess::WriteEqGainC(SectionCoefs coefs, int step) const { WriteSection(coefs, LowShelf(400, step)); }

void CDspBlockAccess::WriteEqGainD(SectionCoefs coefs, int step) const { WriteSection(coefs, HighShelf(1500, step)); }

void CDspBlockAccess::WriteFilterRowA(SectionCoefs low, SectionCoefs high, int step) const {
  // Both halves use the same pole, so their outputs add up to the input again. At step 0 the gains
  // are 4111 and 28657, together 32768. Giving them different poles would colour the sum.
  WriteSection(low, LowPass(Q15(kUpperCrossoverPoles[step])));
  WriteSection(high, HighPass(Q15(kUpperCrossoverPoles[step])));
}

void CDspBlockAccess::WriteFilterRowB(SectionCoefs low, SectionCoefs high, int step) const {
  WriteSection(low, LowPass(Q15(kLowerCrossoverPoles[step])));
  WriteSection(high, HighPass(Q15(kLowerCrossoverPoles[step])));
}

void CDspBlockAccess::WriteFilterSetByRate(const CoefList<8>& coefs, int band, int step, int q) const {
  // Step and q are limited here because the design shifts by q and has a correction for q = 4
  // only; the band is not limited and must be from 0 to 16.
  const Peak peak = DesignPeak(band, std::clamp(step, 0, 30), std::clamp(q, 0, 4));
  const int frequency = ToWord(std::sin(HalfAngle(band)));
  WriteCoefs(coefs, Words<8>{peak.input, peak.input, frequency, peak.damping, peak.integrator, kFullWord, peak.gain,
                             kHalfWord});
}

}  // namespace qvl::fx
