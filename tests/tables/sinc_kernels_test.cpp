/*
 * Pins the precomputed half kernels to known contents. Each one is checked for its length and then
 * for a few taps, compared as raw bits so that even a rounding difference fails.
 */
#include "tables/sinc_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace qvl {
namespace {

TEST(SincKernels, HaveTheirLengthsAndBitPatterns) {
  const struct {
    SincHalfKernel kernel;
    size_t size;
    // Each list holds the first two taps and the last one, such as 13256 for a length of 13257, so
    // a shifted or shortened table is noticed.
    std::vector<std::pair<int, uint32_t>> taps;
  } cases[] = {
      {SincHalfKernel1280,
       13257,
       {{0, 0x3A3D70A3},
        {1, 0x3A3D7099},
        {1384, 0xB3EBC023},
        {4527, 0xB823637C},
        {12454, 0x2F196397},
        {13256, 0xB4FEAC45}}},
      {SincHalfKernel640, 6631, {{0, 0x3ABD739C}, {1, 0x3ABD7371}, {6630, 0xB57DDEFC}}},
      {SincHalfKernel441, 4568, {{0, 0x3B097650}, {1, 0x3B09760B}, {4567, 0xB5B8D57C}}},
      {SincHalfKernel147, 1524, {{0, 0x3BCE3175}, {1, 0x3BCE2DF6}, {1523, 0xB68A168E}}},
      {SincHalfKernel12, 126, {{0, 0x3D9DDDDD}, {1, 0x3D9C4D75}, {125, 0xB846591F}}},
      {SincHalfKernel8, 84, {{0, 0x3DECCCCD}, {1, 0x3DE78A60}, {83, 0xB89C7065}}},
      {SincHalfKernel4, 43, {{0, 0x3E6CCCCD}, {1, 0x3E5832C0}, {42, 0xB8FE7A63}}},
  };
  for (const auto& c : cases) {
    // This must stop the test on a mismatch, since the taps below are indexed without a bounds
    // check.
    ASSERT_EQ(c.kernel.size(), c.size);
    for (auto [tap, bits] : c.taps) EXPECT_EQ(std::bit_cast<uint32_t>(c.kernel[tap]), bits) << c.size << ": " << tap;
  }
  EXPECT_TRUE(std::ranges::equal(SincHalfKernel1524B, SincHalfKernel147));
}

}  // namespace
}  // namespace qvl
