// Signal values of the effect DSP, and the limits and wraps that its programs are written in.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace qvl::fx {

inline constexpr int kSampleRate = 44100;
inline constexpr int kBlockSize = 32;
using Block = std::array<double, kBlockSize>;

// The value of a 16-bit coefficient word.
constexpr double Q15(int word) { return word / 32768.0; }

// The largest value of a coefficient word, which stands in for 1.
inline constexpr double kUnity = Q15(32767);

// The mixer leaves 22 dB of headroom. Stages that clip or listen take it away, and give it back afterwards.
inline constexpr double kHeadroom = 12.7998046875;
inline constexpr double kInverseHeadroom = Q15(2560);

// What every stored word passes through: a NaN becomes 0, and the rest is held within +-1. Programs take their inputs
// healed and do not divide, so a NaN could only come from an infinity that no store has limited yet.
// The limits go through one instruction each, which let a NaN pass to the mask that clears it.
constexpr double Saturate(double x) {
  if (std::is_constant_evaluated()) return x != x ? 0 : std::min(1.0, std::max(-1.0, x));
  const __m128d v = _mm_set_sd(x);
  const __m128d limited = _mm_min_sd(_mm_set_sd(1), _mm_max_sd(_mm_set_sd(-1), v));
  return _mm_cvtsd_f64(_mm_and_pd(limited, _mm_cmpord_sd(v, v)));
}

inline double AbsSaturate(double x) { return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(std::abs(x)), _mm_set_sd(1))); }

// The overflow of a two's-complement accumulator. Both ends wrap: 1 gives -1, and -1 gives 1.
inline double WrapUnit(double x) {
  if (std::abs(x) < 1) return x;
  if (std::abs(x) < 3) return x - std::copysign(2.0, x);
  if (!std::isfinite(x)) return 0;
  const double rest = std::fmod(x, 2.0);
  return std::abs(rest) < 1 ? rest : rest - std::copysign(2.0, rest);
}

// Cuts a value down to the 24 bits of a DSP word.
inline double Quantize24(double x) { return static_cast<double>(static_cast<int64_t>(x * 0x1p23)) * 0x1p-23; }

// 0 where the shifted phase is 0, and 1 at its ends.
inline double Triangle(double phase, double offset) { return AbsSaturate(WrapUnit(phase + offset)); }

// Interpolated reads count in positions: 1.0 is 2^19 delay words.
constexpr double WordsToPosition(double words) { return words * 0x1p-19; }

struct Stereo {
  double left = 0;
  double right = 0;
};

// Both sides go through one instruction. Left to itself, the compiler makes a branch of every limit.
inline __m128d Pack(Stereo x) { return __m128d{x.left, x.right}; }
inline Stereo Unpack(__m128d x) { return {x[0], x[1]}; }

inline Stereo operator+(Stereo a, Stereo b) { return Unpack(Pack(a) + Pack(b)); }
inline Stereo operator*(double gain, Stereo x) { return Unpack(gain * Pack(x)); }
inline Stereo operator*(Stereo x, double gain) { return gain * x; }
inline Stereo Saturate(Stereo x) {
  const __m128d v = Pack(x);
  const __m128d limited = _mm_min_pd(_mm_set1_pd(1), _mm_max_pd(_mm_set1_pd(-1), v));
  return Unpack(_mm_and_pd(limited, _mm_cmpord_pd(v, v)));
}
constexpr double Mono(Stereo x) { return 0.5 * x.left + 0.5 * x.right; }

}  // namespace qvl::fx
