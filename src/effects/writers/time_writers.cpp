// The writers of delay times, modulation rates and pitch.
#include <cstdint>

#include "effects/dsp/word_math.h"
#include "effects/writers/block_access.h"
#include "effects/writers/curves.h"

namespace qvl::fx {
namespace {

// LFO increments are 2^40 f / fs.
constexpr unsigned kRateStep = 1246611;    // 0.05 Hz
constexpr unsigned kSyncScale = 19945440;  // 0.8 Hz: one cycle to a 48th of a beat, at one beat a minute.

// The division truncates before the tempo is applied. A note length of 48 at tempo 120 gives
// 415530 * 120 = 49863600, or 2 Hz, and a tempo of 0 counts as 1, so the LFO keeps moving.
unsigned SyncedIncrement(int note, int tempo) { return kSyncScale / kNoteLengths[note] * std::max(tempo, 1); }

// The step that takes a gate through its whole swing in a time that grows with `step`.
int RampStep(int step) {
  // The pieces meet at 100, 200 and 500 ms, and step 0 takes 1 ms so that the division below has
  // no zero divisor. Step 60 gives 150 ms and returns 2536.
  const int milliseconds = step == 0     ? 1
                           : step <= 50  ? 2 * step
                           : step <= 70  ? 100 + 5 * (step - 50)
                           : step <= 100 ? 200 + 10 * (step - 70)
                                         : 500 + 20 * (step - 100);
  return Round(0x1p19 * 320 / (441 * milliseconds));
}

// A fifth power up to 10 Hz, never slower than one word a step. Seven entries lie one below the law.
const Table<101> kPhaserRates = Tabulate<101>([](int speed) {
  if (speed == 0) return 0;
  constexpr Words<7> kLowered = {56, 62, 80, 83, 88, 93, 95};
  // The scale is 2^24, not 2^40, because the result goes straight into the coarse word, which
  // elsewhere holds an increment's upper 16 bits. At speed 10 the power is only 0.00001, so the
  // floor decides and gives 11.
  const int law = std::max(speed + 1, Round(0x1p24 * 10 * std::pow(speed / 100.0, 5) / kSampleRate));
  return law - static_cast<int>(std::ranges::count(kLowered, speed));
});

// Entries of both tables have 15 fractional bits, so the product of a coarse and a fine one has
// 30. One coarse step equals 25 fine ones.
const Table<24> kPitchCoarse = Tabulate<24>([](int k) { return Floor(32768 * std::exp2(k / 24.0)); });
const Table<25> kPitchFine = Tabulate<25>([](int k) { return Floor(32768 * std::exp2(k / 600.0)); });

}  // namespace

int CDspBlockAccess::DelaySamples(DelayTime time) const {
  if (time.sync == 1) return NoteLengthToSamples(time.note, MillisecondsToSamples(time.limit), tempo_);
  return std::max(1, MillisecondsToSamples(time.milliseconds));
}

// 16 coarse + fine = samples
void CDspBlockAccess::WriteSplitTime(WideCoef coefs, int samples) const {
  // For 40000 samples coarse is 2048 and fine 7232: 16 * 2048 + 7232 = 40000.
  WriteCoef(coefs.coarse, 2048 * (samples / 32768));
  WriteCoef(coefs.fine, samples % 32768);
}

// The lowest 8 bits of the increment are dropped. One kRateStep, 1246611, becomes coarse 19 and
// fine 5.
void CDspBlockAccess::WriteIncrement(WideCoef coefs, unsigned increment) const {
  WriteCoef(coefs.coarse, static_cast<int>(increment >> 16));
  WriteCoef(coefs.fine, static_cast<int>((increment >> 8) & 0xFF));
}

void CDspBlockAccess::WriteCoefTimeCurve(int coef, int step) const {
  WriteCoef(coef, ScaleTimeToRate(TimeCurve(step)));
}

void CDspBlockAccess::WriteCoefTimeScaled(int coef, int depth) const {
  WriteCoef(coef, ScaleTimeToRate(SweepCurve(depth) / 4));
}

void CDspBlockAccess::WriteCoefTimeSixths(int coef, int value) const {
  WriteCoef(coef, ScaleTimeToRate(6 * value + 1));
}

void CDspBlockAccess::WriteCoefTime160(int coef, int value) const {
  WriteCoef(coef, ScaleTimeToRate(160 * (value + 1)));
}

void CDspBlockAccess::WriteAddressTimeCurve(int index, int base, int step) const {
  WriteDelayAddress(index, base + ScaleTimeToRate(TimeCurve(step)) + 2);
}

// The slot adds one sample to the address, and most programs another.
void CDspBlockAccess::WriteDelayTimeAddress(int index, int base, DelayTime time) const {
  const int samples = DelaySamples(time);
  // Takes those two samples off in advance: a delay of 100 is written as base + 98.
  WriteDelayAddress(index, base + (samples >= 2 ? samples - 2 : 1));
}

void CDspBlockAccess::WriteDelayTimeMsAddress(int index, int base, int milliseconds) const {
  WriteDelayTimeAddress(index, base, {.milliseconds = milliseconds});
}

void CDspBlockAccess::WriteDelayTimeSplit(WideCoef coefs, DelayTime time) const {
  WriteSplitTime(coefs, DelaySamples(time));
}

void CDspBlockAccess::WriteDelayTimePair(WideCoef whole, WideCoef share, int percent, DelayTime time) const {
  WriteSplitTime(whole, DelaySamples(time));
  WriteSplitTime(share, DelaySamples(time) * percent / 100);
}

void CDspBlockAccess::WriteReverseDelayTime(WideCoef length, WideCoef step, int fade, DelayTime time) const {
  constexpr int kFadeSamples = MillisecondsToSamples(64);
  const int samples = std::max(DelaySamples(time), MillisecondsToSamples(1));
  // Adding this once a sample covers 2^25 in the length of the delay. For 1000 samples it is
  // 33554, split into 128 and 786, as 256 * 128 + 786 = 33554.
  const int increment = (1 << 25) / samples;
  WriteSplitTime(length, samples);
  WriteCoef(step.coarse, 128 * (increment / 32768));
  WriteCoef(step.fine, increment % 32768);
  WriteCoef(fade, std::min(samples, kFadeSamples) * kFullWord / kFadeSamples);
}

void CDspBlockAccess::WriteReciprocalSplitA(WideCoef coefs, int step) const {
  // The factor 256 makes up for the 8 bits that WriteIncrement drops, so no part of the ramp step
  // is lost: 380436 at step 0 becomes 1486 and 20.
  WriteIncrement(coefs, 256 * RampStep(std::clamp(step, 0, 127)));
}

void CDspBlockAccess::WriteReciprocalSplitB(WideCoef coefs, int step) const {
  // The offset follows the clamp, so the times run from 20 ms at step 0 to 1240 ms at step 127.
  WriteIncrement(coefs, 256 * RampStep(std::clamp(step, 0, 127) + 10));
}

void CDspBlockAccess::WriteSpreadDelayTimes6(const CoefList<6>& coefs, int depth, int deviation) const {
  constexpr Words<6> kRanks = {0, 2, 4, 1, 3, 5};
  // A deviation of 20 gives all six voices the same depth. Depth 50 with deviation 22 gives 50,
  // 54, 58, 52, 56 and 60.
  for (int voice = 0; voice < 6; ++voice) WriteCoefTimeScaled(coefs[voice], depth + kRanks[voice] * (deviation - 20));
}

void CDspBlockAccess::WriteSpreadDepthTimes6(const CoefList<6>& coefs, int delay, int deviation) const {
  constexpr Words<6> kOffsets = {0, 128, 256, 64, 192, 320};
  for (int voice = 0; voice < 6; ++voice) {
    // The cap and the rounding down to an even number come before the scaling to the rate. A curve
    // value of 100 with deviation 2 gives 100, 356, 612, 228, 484 and 740.
    WriteCoef(coefs[voice], ScaleTimeToRate(std::min(TimeCurve(delay) + deviation * kOffsets[voice], 3200) & ~1));
  }
}

void CDspBlockAccess::WriteSpreadPanGains12(const CoefList<12>& coefs, int deviation) const {
  constexpr Words<6> kPlaces = {408, 136, -272, 272, -136, -408};
  for (int voice = 0; voice < 6; ++voice) {
    // The two gains of a voice add up to 16384. At deviation 20 voice 0 gets 16352 and 32.
    WriteCoef(coefs[voice], 8192 + deviation * kPlaces[voice]);
    WriteCoef(coefs[voice + 6], 8192 - deviation * kPlaces[voice]);
  }
}

void CDspBlockAccess::WriteLfoRate(WideCoef coefs, int rate) const { WriteIncrement(coefs, rate * kRateStep); }

void CDspBlockAccess::WriteLfoRateOrSync(WideCoef coefs, LfoRate rate) const {
  WriteIncrement(coefs, rate.sync == 1 ? SyncedIncrement(rate.note, tempo_) : rate.rate * kRateStep);
}

void CDspBlockAccess::WriteLfoRateOrSyncHalf(WideCoef coefs, LfoRate rate) const {
  WriteIncrement(coefs, rate.sync == 1 ? SyncedIncrement(rate.note, tempo_) / 2 : rate.rate * kRateStep);
}

void CDspBlockAccess::WriteLfoRateCurve101(WideCoef coefs, int speed) const {
  WriteCoef(coefs.coarse, kPhaserRates[speed]);
  WriteCoef(coefs.fine, 0);
}

void CDspBlockAccess::WriteCoarseFinePair310(WideCoef coefs, int rate) const {
  // Dividing first keeps the product within 32 bits: at rate 127 it is 386416550, where
  // multiplying first would pass 2^32.
  WriteIncrement(coefs, kRateStep / 127 * rate * 310);
}

void CDspBlockAccess::WriteRateStepPair(WideCoef coefs, int step) const {
  static constexpr Table<16> kSteps = {{11888, 23777, 35665, 47554, 59443, 71333, 83222, 95111, 107001, 118891, 142670,
                                        190231, 380487, 761082, 1522587, 3046866}};
  WriteIncrement(coefs, kSteps[step] / 2);
}

// The list: the read pointer's increment, coarse and fine, and the window length twice.
void CDspBlockAccess::WritePitchShift(const CoefList<4>& coefs, int pitch, int window) const {
  struct Window {
    int length, speed;
  };
  static constexpr Table<5, Window> kWindows = {{{{4096, 8}, {5461, 6}, {8192, 4}, {10922, 3}, {16384, 2}}}};
  constexpr int kOctave = 600;
  constexpr int kOctavesBelow = 3;

  // In 2.30 fixed point, which no longer fits 31 bits from one octave up.
  const int64_t withinOctave = int64_t{kPitchCoarse[pitch % kOctave / 25]} * kPitchFine[pitch % 25];
  // Pitch 1800 is unison: three octaves up, three back down, leaving exactly 2^30 and an increment
  // of 0.
  const int64_t ratio = withinOctave << std::clamp(pitch / kOctave, 0, 5) >> kOctavesBelow;
  // The pointer moves by the difference from unison, faster for a shorter window. Pitch 1200 with
  // window 0 gives 389566080. Upward shifts make this negative, and the cast below wraps it modulo
  // 2^32.
  const int64_t increment = ((1 << 30) - ratio) / 8 * kWindows[window].speed / 441 * 320;
  WriteIncrement({coefs[0], coefs[1]}, static_cast<uint32_t>(increment));
  WriteCoef(coefs[2], ScaleTimeToRate(kWindows[window].length));
  WriteCoef(coefs[3], ScaleTimeToRate(kWindows[window].length));
}

}  // namespace qvl::fx
