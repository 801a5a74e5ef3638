// Lookup tables of coefficient words, and the conversions that several writers share.
// Times and rates in the tables are counted at 32 kHz where their writer scales them, and at 44.1 kHz otherwise.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace qvl::fx {

inline constexpr int kFullWord = 32767;
inline constexpr int kHalfWord = 16384;

// A table that answers an index beyond either end with the entry at that end.
template <size_t N, class Entry = int>
struct Table {
  std::array<Entry, N> entries;

  constexpr const Entry& operator[](int index) const { return entries[std::clamp(index, 0, static_cast<int>(N) - 1)]; }
};

template <size_t N>
using Words = std::array<int, N>;

template <size_t N, class Rule>
constexpr Table<N> Tabulate(Rule rule) {
  Table<N> table{};
  for (size_t i = 0; i < N; ++i) table.entries[i] = rule(static_cast<int>(i));
  return table;
}

inline int Round(double x) { return static_cast<int>(std::lround(x)); }
inline int Floor(double x) { return static_cast<int>(std::floor(x)); }
inline double DecibelsToGain(double decibels) { return std::pow(10.0, decibels / 20); }

// The nearest coefficient word.
inline int ToWord(double value) { return std::clamp(Round(32768 * value), -32768, kFullWord); }

// The pole of a bilinear first-order section, from the tangent of half its corner's angle, or from the corner in Hz.
inline double Bilinear(double tangent) { return (1 - tangent) / (1 + tangent); }
double Prewarp(double hertz);

// The pole of a one-pole low-pass that is 3 dB down at a frequency.
double HalfPowerPole(double hertz);

int LevelCurve(int level);  // 0 to 127 gives 0 to 32764.
int SweepCurve(int depth);  // 0 to 127 gives 0 to 25408.
int TimeCurve(int step);    // 0 to 127 gives 2 to 3296 samples at 32 kHz.
int DecayCurve(int time);   // 0 to 127 gives a loop gain of 4 to 29870.

// A count of samples, and an increment per sample, from 32 kHz to the DSP's rate.
constexpr int ScaleTimeToRate(int samples) { return samples * 441 / 320; }
constexpr int ScaleFreqToRate(int increment) { return increment * 320 / 441; }
constexpr int MillisecondsToSamples(int milliseconds) { return milliseconds * 441 / 10; }

// In 48ths of a quarter note, from the 64th-note triplet to the double whole note.
inline constexpr Table<22> kNoteLengths = {
    {2, 3, 4, 6, 8, 9, 12, 16, 18, 24, 32, 36, 48, 64, 72, 96, 128, 144, 192, 256, 288, 384}};

// From 1 to `maximum`. A tempo below 1 counts as 1.
int NoteLengthToSamples(int note, int maximum, int tempo);

}  // namespace qvl::fx
