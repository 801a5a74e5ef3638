#include "wavechip/wave_memory.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "support/wave_images.h"

namespace qvl::chip {
namespace {

using test::ExpansionWaveImage;
using test::InternalWaveImage;

TEST(WaveMemory, EveryWaveOfBothImagesHasASampleForEveryKey) {
  WaveRomSpace space;
  ASSERT_TRUE(space.InstallWaveRomImages(InternalWaveImage(), ExpansionWaveImage()));
  ASSERT_EQ(space.FindExpansionSlot(10), 1);
  const CPrmWaveInfo& rom = *space.GetWaveRomInfo(1);
  const CPrmWaveInfo& expansion = *space.GetExpansionWaveInfo(1);
  EXPECT_EQ(rom.MultisampleCount(), 1083);
  EXPECT_TRUE(rom.ReadSampleRecord(3111) && !rom.ReadSampleRecord(3112) && !rom.ReadMultisample(0));
  EXPECT_EQ(expansion.BankBase(), 64);

  for (const CPrmWaveInfo* info : {&rom, &expansion}) {
    for (int number = 1; number <= info->MultisampleCount(); ++number) {
      const Multisample wave = info->ReadMultisample(number).value();
      for (int key = 0; key < 128; ++key) {
        const SampleRecord sample = info->ReadSampleRecord(wave.SampleNumberForKey(key)).value();
        ASSERT_TRUE(sample.start <= sample.loopStart && sample.loopStart <= sample.loopEnd) << number;
        ASSERT_EQ(sample.start / kSegmentSize, sample.loopEnd / kSegmentSize) << number;
        ASSERT_TRUE(wave.zoneCount == 1 || key - sample.rootKey <= 12) << number << " on key " << key;
      }
    }
  }
}

TEST(WaveMemory, StoredFlagsAreMirroredAndTheRateIsLowByteFirst) {
  const uint8_t stored[24] = {100, 0x02, 69, 0, 0xB9, 0x01, 0x04, 0x01, 0x04, 0x00, 0, 120, 0, 0x10, 0x80, 0x20};
  const SampleRecord sample = SampleRecord::Decode(stored);
  EXPECT_EQ(sample.flags, 0x42);
  EXPECT_EQ(sample.rate, 441);
  EXPECT_EQ(sample.pitchOffset, 1025);
  EXPECT_EQ(sample.divisor, 120);
  EXPECT_EQ(sample.start, 0x108020U);
}

TEST(WaveMemory, ReadsAndSumsStayWithinTheirBank) {
  WaveRomSpace space;
  space.InstallWaveRomImages(InternalWaveImage(), ExpansionWaveImage());
  uint8_t bytes[8] = {};
  EXPECT_EQ(space.Read(bytes, 0x2000000), 0U);
  EXPECT_EQ(space.Read(bytes, 0x20000000), 0U);
  EXPECT_EQ(space.Read(bytes, 0x1FFFFFD), 3U);
  EXPECT_EQ(space.Read(bytes, 0x4000010), 8U);
  EXPECT_EQ(bytes[0], 'Q');

  CTestWROMSum sum(space);
  for (sum.Start(1); sum.Run();) {
  }
  EXPECT_EQ(sum.Sum(), std::accumulate(InternalWaveImage().begin(), InternalWaveImage().end(), 0U) & 0xFFFF);
}

TEST(WaveMemory, MissingShortForeignAndRepeatedImagesHaveNoWaves) {
  std::vector<uint8_t> foreign(ExpansionWaveImage().begin(), ExpansionWaveImage().end());
  foreign[0] = 'X';
  for (Bytes expansion :
       {Bytes{}, ExpansionWaveImage().first(70), ExpansionWaveImage().first((31 << 20) + 40), Bytes(foreign)}) {
    WaveRomSpace space;
    EXPECT_FALSE(space.InstallWaveRomImages(InternalWaveImage(), expansion));
    EXPECT_FALSE(space.GetExpansionWaveInfo(1)->ReadMultisample(1));
    EXPECT_TRUE(space.GetWaveRomInfo(1)->ReadMultisample(1));
  }
  WaveRomSpace space;
  space.SetWaveBank(2, ExpansionWaveImage());
  space.SetWaveBank(3, ExpansionWaveImage());
  EXPECT_EQ(space.GetExpansionWaveInfo(2)->MultisampleCount(), 0);
}

}  // namespace
}  // namespace qvl::chip
