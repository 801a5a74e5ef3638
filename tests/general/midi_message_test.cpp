/*
 * Checks the bytes that a message is built into, and that parsing them gives the same fields back
 * or refuses what is incomplete.
 */
#include "general/midi_message.h"

#include <gtest/gtest.h>

namespace qvl::ML {
namespace {

TEST(MorvelMessage, BuildsAndParsesWithItsChecksum) {
  CMorvelMessage message;
  // With neither address nor data, no checksum byte is written.
  message.UpdateChecksum();
  EXPECT_EQ(message.GetBytes(), (Bytes{0xF0, 0x41, 0x7F, 0x42, 0x12, 0xF7}));
  EXPECT_TRUE(CMorvelMessage().Parse(message.GetBytes(), 0));
  EXPECT_FALSE(CMorvelMessage().Parse(message.GetBytes(), 4));

  message = {.deviceId = 0x10, .modelId = {0, 0x6B}, .address = {1, 0, 0, 0}, .data = {5}};
  message.UpdateChecksum();
  // Address and data add up to 1 + 5 = 6, so the checksum is 128 - 6 = 0x7A.
  const Bytes wire{0xF0, 0x41, 0x10, 0, 0x6B, 0x12, 1, 0, 0, 0, 5, 0x7A, 0xF7};
  EXPECT_EQ(message.GetBytes(), wire);

  CMorvelMessage parsed;
  ASSERT_TRUE(parsed.Parse(wire, 4));
  EXPECT_EQ(std::tie(parsed.modelId, parsed.address, parsed.data, parsed.checksum),
            std::tie(message.modelId, message.address, message.data, message.checksum));

  // Cut anywhere before the checksum's place, it is refused.
  for (size_t size = 0; size <= 10; ++size) {
    Bytes cut(wire.begin(), wire.begin() + size);
    cut.push_back(0xF7);
    EXPECT_FALSE(parsed.Parse(cut, 4)) << size;
  }
  // Refused even with no address expected: zeros follow the device id, but no 0x12.
  EXPECT_FALSE(parsed.Parse(Bytes{0xF0, 0x41, 0x10, 0, 0, 0, 0xF7}, 0));
}

}  // namespace
}  // namespace qvl::ML
