// Measurements of rendered audio.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <span>

namespace qvl::test {

using Samples = std::span<const float>;

inline constexpr double kEngineRate = 44100;

// Whether two objects hold the same bits, so that NaNs and the signs of zeros count, as == would not let them.
template <class T>
bool SameBits(const T& a, const T& b) {
  using Bytes = std::array<std::byte, sizeof(T)>;
  return std::bit_cast<Bytes>(a) == std::bit_cast<Bytes>(b);
}

// The samples between two times, in seconds.
Samples Between(Samples samples, double from, double to, double rate = kEngineRate);

bool AllFinite(Samples samples);
double Peak(Samples samples);
double Mean(Samples samples);
double Rms(Samples samples);
double MaxDifference(Samples a, Samples b);

double Decibels(double ratio);
double Cents(double hertz, double reference);

// The index of the first sample beyond the threshold, or -1.
int Onset(Samples samples, double threshold = 1e-4);

// The amplitude of the sine component at one frequency.
double AmplitudeAt(Samples samples, double hertz, double rate = kEngineRate);

// The frequency of the strongest component, to a small fraction of a cent for a steady tone.
double StrongestFrequency(Samples samples, double rate = kEngineRate);

// The power-weighted mean frequency: a figure for brightness.
double Centroid(Samples samples, double rate = kEngineRate);

}  // namespace qvl::test
