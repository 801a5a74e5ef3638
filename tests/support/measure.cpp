/*
 * Measures level, timing, pitch and brightness over spans of float samples. StrongestFrequency()
 * and Centroid() work on one shared power spectrum, while AmplitudeAt() correlates with a single
 * frequency and needs no transform.
 */
#include "support/measure.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <vector>

#include "waves/fft.h"

namespace qvl::test {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The half-sample offset makes the window symmetric. Its mean is one half, which AmplitudeAt()
// makes up for.
double Hann(size_t i, size_t size) { return 0.5 - 0.5 * std::cos(kTwoPi * (i + 0.5) / size); }

// The power in each bin up to half the rate, of the windowed samples padded to at least twice their length.
std::vector<double> PowerSpectrum(Samples samples) {
  // For example, 1000 samples are padded with zeros to 2048, which gives 1024 bins of power.
  const size_t size = std::bit_ceil(2 * samples.size());
  // Without this, a constant offset would spread through the window into the lowest bins and could
  // pass for the strongest component.
  const double mean = Mean(samples);
  waves::Spectrum bins(size);
  for (size_t i = 0; i < samples.size(); ++i) bins[i] = (samples[i] - mean) * Hann(i, samples.size());
  waves::Fft(bins);
  std::vector<double> power(size / 2);
  // The tiny addend keeps the logarithms in StrongestFrequency() finite and the divisor in
  // Centroid() above zero.
  for (size_t i = 0; i < power.size(); ++i) power[i] = std::norm(bins[i]) + 1e-300;
  return power;
}

}  // namespace

Samples Between(Samples samples, double from, double to, double rate) {
  // Both ends are clamped to the samples there are: 0.5 to 2 s of a one-second span gives its
  // second half, and a start past the end gives an empty span.
  const size_t end = std::min<size_t>(std::lround(to * rate), samples.size());
  return samples.first(end).subspan(std::min<size_t>(std::lround(from * rate), end));
}

bool AllFinite(Samples samples) {
  return std::all_of(samples.begin(), samples.end(), [](float sample) { return std::isfinite(sample); });
}

double Peak(Samples samples) {
  float peak = 0;
  // A NaN loses the comparison in std::max and leaves the peak as it was, so AllFinite() is the
  // check for those.
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

double Mean(Samples samples) { return std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size(); }

double Rms(Samples samples) {
  return std::sqrt(std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0) / samples.size());
}

double MaxDifference(Samples a, Samples b) {
  // Infinity exceeds any finite tolerance, so spans of different lengths cannot pass as alike.
  if (a.size() != b.size()) return INFINITY;
  float difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference = std::max(difference, std::abs(a[i] - b[i]));
  return difference;
}

double Decibels(double ratio) { return 20 * std::log10(ratio); }
double Cents(double hertz, double reference) { return 1200 * std::log2(hertz / reference); }

int Onset(Samples samples, double threshold) {
  const auto found = std::find_if(samples.begin(), samples.end(), [=](float x) { return std::abs(x) > threshold; });
  return found == samples.end() ? -1 : static_cast<int>(found - samples.begin());
}

double AmplitudeAt(Samples samples, double hertz, double rate) {
  std::complex<double> sum;
  for (size_t i = 0; i < samples.size(); ++i) {
    sum += samples[i] * Hann(i, samples.size()) * std::polar(1.0, -kTwoPi * hertz * i / rate);
  }
  // A sine of amplitude A leaves A/2 in the sum per sample, and the window halves that again. With
  // A = 0.5 and 1000 samples the sum is about 125, and 4 * 125 / 1000 gives back 0.5.
  return 4 * std::abs(sum) / samples.size();
}

double StrongestFrequency(Samples samples, double rate) {
  const std::vector<double> power = PowerSpectrum(samples);
  // The outermost bins are left out so that the top has a neighbour on either side. That takes at
  // least three samples, which give four bins.
  const size_t top = std::max_element(power.begin() + 1, power.end() - 1) - power.begin();
  const double below = std::log(power[top - 1]), at = std::log(power[top]), above = std::log(power[top + 1]);
  // The peak of a parabola through the three logarithms lies between bins: 1, 3 and 2 put it 0.5 *
  // -1 / -3, or a sixth of a bin, above the top one.
  return (top + 0.5 * (below - above) / (below - 2 * at + above)) * rate / (2 * power.size());
}

double Centroid(Samples samples, double rate) {
  const std::vector<double> power = PowerSpectrum(samples);
  double moment = 0;
  for (size_t i = 0; i < power.size(); ++i) moment += i * power[i];
  return moment / std::accumulate(power.begin(), power.end(), 0.0) * rate / (2 * power.size());
}

}  // namespace qvl::test
