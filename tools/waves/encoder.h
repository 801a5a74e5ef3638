#pragma once

#include <cstdint>
#include <vector>

#include "wavechip/wave_records.h"
#include "waves/zone.h"

namespace qvl::waves {

// An eighth of the chip's range. Its boosters clip and its ring modulators have unity gain at about this level.
inline constexpr double kFullScale = 1 << 16;
inline constexpr size_t kSamplesPerExponent = 16;

// A sample as the chip reads it: 8-bit differences, each 16 of which share a shift.
struct EncodedSample {
  std::vector<int8_t> deltas;
  std::vector<uint8_t> exponents;
  chip::SampleRecord record;  // Its addresses count from the first delta.
};

EncodedSample Encode(const Zone& zone);

// Decodes the sample again and throws std::runtime_error when it is out of tune, clicks or drifts in its loop, or does
// not come to rest. Returns its loudness.
double Verify(const EncodedSample& sample, const Zone& zone, bool pitched);

}  // namespace qvl::waves
