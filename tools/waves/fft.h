/*
 * Radix-2 transform that puts the bins in bit-reversed order, then combines them in passes of
 * doubling width.
 */
#pragma once

#include <complex>
#include <numbers>
#include <vector>

namespace qvl::waves {

using Spectrum = std::vector<std::complex<double>>;

// The forward transform, in place and unscaled. The size is a power of two.
inline void Fft(Spectrum& bins) {
  const size_t size = bins.size();
  // `reversed` counts up from the top bit: for size 8, 1 pairs with 4. Swapping only when i is the
  // smaller keeps pairs from being swapped back.
  for (size_t i = 1, reversed = 0; i < size; ++i) {
    size_t bit = size / 2;
    for (; reversed & bit; bit /= 2) reversed ^= bit;
    reversed |= bit;
    if (i < reversed) std::swap(bins[i], bins[reversed]);
  }
  Spectrum twiddles(size / 2);
  for (size_t k = 0; k < size / 2; ++k) twiddles[k] = std::polar(1.0, -2 * std::numbers::pi * k / size);
  for (size_t half = 1; half < size; half *= 2) {
    for (size_t first = 0; first < size; first += 2 * half) {
      for (size_t k = 0; k < half; ++k) {
        const auto turned = bins[first + k + half] * twiddles[k * (size / 2 / half)];
        bins[first + k + half] = bins[first + k] - turned;
        bins[first + k] += turned;
      }
    }
  }
}

}  // namespace qvl::waves
