#include "general/midi_message.h"

#include <gtest/gtest.h>

namespace qvl::ML {
namespace {

TEST(MorvelMessage, BuildsAndParsesWithItsChecksum) {
  CMorvelMessage message;
  message.UpdateChecksum();
  EXPECT_EQ(message.GetBytes(), (Bytes{0xF0, 0x41, 0x7F, 0x42, 0x12, 0xF7}));
  EXPECT_TRUE(CMorvelMessage().Parse(message.GetBytes(), 0));
  EXPECT_FALSE(CMorvelMessage().Parse(message.GetBytes(), 4));

  message = {.deviceId = 0x10, .modelId = {0, 0x6B}, .address = {1, 0, 0, 0}, .data = {5}};
  message.UpdateChecksum();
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
  EXPECT_FALSE(parsed.Parse(Bytes{0xF0, 0x41, 0x10, 0, 0, 0, 0xF7}, 0));
}

TEST(MidiMessage, IsReportedAsTheKindItIs) {
  const std::string header = "+0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F\n";
  const std::pair<Bytes, std::string> cases[] = {
      {{}, "empty message.\n"},
      {{0x3C}, "broken message.\n3C \n"},
      {{0x90, 0x3C}, "90 3C 00 \n"},
      {{0xC0, 1, 2}, "C0 01 \n"},
      {{0xF0, 0x7E, 0x80, 0xF7}, "broken long message.\nF0 7E 80 F7 \n"},
      {{0xF0, 0x7E, 1, 0xF7}, "F0 7E 01 F7 \nF0\n" + header + "7E 01 \nF7\n"},
      {{0xF0, 0x41, 0x10}, "broken Morvel message.\nF0 41 10 \n"},
      {{0xF0, 0x41, 0x10, 0x42, 0x12, 1, 5, 0x7A, 0xF7},
       "F0 41 10 42 12 01 05 7A F7 \nF0 41 10 42 12 \n" + header + "01 \n   05 \n7A F7\n"},
  };
  for (const auto& [bytes, text] : cases) {
    GT::CTextOutString sink;
    ReportMessage(sink, bytes, "", 1);
    EXPECT_EQ(std::string(sink), text);
  }
}

}  // namespace
}  // namespace qvl::ML
