// The instruction set is chosen for this function alone, so that no inline function of a header is compiled with it.
#include <immintrin.h>

#include "effects/system/reverb/tap_mix.h"

namespace qvl::fx::reverb {

[[gnu::target("avx2")]] void MixTapsAvx2(double diffuserGain, const Block& diffuser, std::span<const TapReads> taps,
                                         Block& sums) {
  constexpr int kWidth = 4;
  for (int i = 0; i < kBlockSize; i += kWidth) {
    __m256d sum = diffuserGain * _mm256_loadu_pd(&diffuser[i]);
    for (const TapReads& tap : taps) {
      // The reads of samples i + 3 down to i, turned round.
      const __m256d reads = _mm256_loadu_pd(tap.reads + (kBlockSize - kWidth - i));
      sum = sum + tap.gain * _mm256_permute4x64_pd(reads, 0x1B);
    }
    _mm256_storeu_pd(&sums[i], sum);
  }
}

}  // namespace qvl::fx::reverb
