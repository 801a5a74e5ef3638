/*
 * Filters one voice's block sample by sample, carrying `band` and `low` over to the next block.
 */
#include "wavechip/filter.h"

namespace qvl::chip {

Block CZQTVF::Run(const Block& f, const Block& q, const Block& in) {
  if (mode > kGentleHighShelf) return in;

  Block out;
  for (int n = 0; n < kBlockSize; ++n) {
    const double x = in[n] + (n % 2 == 0 ? kDither : -kDither);
    if (mode <= kNotch) {
      // `high` needs this new `low`, and `band` the new `high`, so the order is part of the sound.
      low += f[n] * band;
      const double high = x - (q[n] * band + low);
      band += f[n] * high;
      const double responses[] = {low, band, high, low - high, low + high};
      out[n] = responses[mode];
    } else if (mode <= kHighShelf) {
      low += f[n] * band;
      const double high = x - (low + band);
      band += f[n] * high;
      const double responses[] = {low, band, high};
      // Damping is fixed at 1 here; a q of 0 leaves x as it is.
      out[n] = x + 2 * q[n] * responses[mode - kLowShelf];
    } else {
      const double high = x - band;
      out[n] = mode == kGentleLowShelf ? q[n] * band + high : q[n] * high + band;
      band += f[n] * high;
    }
  }
  return out;
}

}  // namespace qvl::chip
