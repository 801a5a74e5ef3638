#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "support/measure.h"
#include "wavechip/chip_rig.h"

namespace qvl::chip {
namespace {

// One register write or note start, as a driver might make it and as none would. Structure words may be held to single
// low-pass voices, which the fast renderer filters its own way.
void Disturb(ChipRig& rig, std::mt19937& random, bool lowPasses) {
  const auto below = [&](uint32_t limit) { return static_cast<uint32_t>(random() % limit); };
  // Round levels and targets meet each other often, as a driver's do.
  const auto round = [&](uint32_t unit) { return below(3) * unit; };
  const auto control = [&](uint32_t highestTarget) {
    return (random() & 0x7FF0000) | (below(2) ? round(0x4000) : below(highestTarget));
  };
  // Half of them go to a few voices, so that writes follow each other on one voice.
  const int voice = static_cast<int>(below(2) ? below(8) : below(kVoiceCount));
  CZqChip& chip = rig.chip;
  switch (below(18)) {
    case 0:
    case 1:
    case 2: {
      const char* names[] = {"Saw", "Strings L", "Claves", "Tine Hard", "Key Click"};
      const char* name = names[below(5)];
      return rig.Start(voice, name, 12 + static_cast<int>(below(66)));
    }
    case 3: return chip.SetKey(voice, below(2));
    case 4: return chip.SetPitchControl(voice, below(2) ? random() : (random() & 0x1F80000) | round(0x10000));
    case 5: return chip.SetEnv1Control(voice, control(0x6000));
    case 6: return chip.SetEnv2Control(voice, control(0x8000));
    case 7: return chip.SetEnv3Control(voice, control(0x10000));
    case 8:
    case 9:
    case 10: {
      using namespace structure_word;
      const uint32_t word = below(3) == 0 ? random() & 0xFFFF : below(8);
      return chip.SetStructure(voice, lowPasses ? word & ~(kFilterMode(~0u) | kType(~0u)) : word);
    }
    case 11: return chip.SetAsgnEnvControl(voice, static_cast<int>(below(2)), control(0x8000));
    case 12: {
      const int send = static_cast<int>(below(kSendCount));
      return chip.SetSend(voice, send, random() & 0xFFFFF);
    }
    case 13: return chip.SetLoopRate(voice, static_cast<uint16_t>(random()));
    case 14: return chip.SetReadMode(voice, random() & 0xFFFF);
    case 15: {
      const auto level = static_cast<uint16_t>(round(0x4000));
      const uint32_t which = below(3);
      return which == 0   ? chip.SetEnv1Level(voice, level)
             : which == 1 ? chip.SetEnv2Level(voice, level)
                          : chip.SetEnv3Level(voice, level);
    }
    case 16: return chip.SetPitchLevel(voice, static_cast<int32_t>(round(0x10000)));
    default:
      return below(4) ? chip.SetPitchLevel(voice, static_cast<int32_t>(below(0x60000)) - 0x8000)
                      : chip.SetDirection(voice, random());
  }
}

TEST(ChipRenderer, TheFastOneMatchesThePlainOneBitForBit) {
  if (BestRenderer() == RenderPlain) GTEST_SKIP() << "This processor runs only the plain renderer.";
  for (const bool lowPasses : {false, true}) {
    const auto plain = std::make_unique<ChipRig>(RenderPlain), fast = std::make_unique<ChipRig>(RenderAvx2);
    std::mt19937 plainRandom, fastRandom;
    for (int block = 0; block < 6000; ++block) {
      for (int i = 0; i < 3; ++i) {
        Disturb(*plain, plainRandom, lowPasses);
        Disturb(*fast, fastRandom, lowPasses);
      }
      plain->Render(1e-6);
      fast->Render(1e-6);
      // Bit for bit, so that NaNs and signed zeros count too.
      ASSERT_TRUE(test::SameBits(plain->buses, fast->buses))
          << "block " << block << (lowPasses ? ", low-passes only" : "");
    }
    EXPECT_EQ(plain->events, fast->events);
    EXPECT_NE(plain->buses[0], Block{});
  }
}

// Two voices hold one pitch. The upper follows the lower for the first block of a glide, and then holds its own again.
TEST(ChipRenderer, AVoiceThatStopsFollowingGoesBackToItsOwnPitch) {
  if (BestRenderer() == RenderPlain) GTEST_SKIP() << "This processor runs only the plain renderer.";
  using namespace read_mode;
  const auto play = [](Renderer renderer) {
    const auto rig = std::make_unique<ChipRig>(renderer);
    const uint32_t mode = kSampleKind(k8BitWithExponent) | kOutputScale(10) | kLoopMode(kLoop);
    for (const int voice : {0, 1}) {
      rig->Start(voice, "Saw", 60);
      rig->chip.SetReadMode(voice, mode);
    }
    std::vector<float> audio = rig->Render(0.01);
    rig->chip.SetPitchControl(0, pitch_control::kRate(15) | 0x20000);
    rig->chip.SetReadMode(1, mode | kPitchLink);
    rig->Render(1e-6);
    rig->chip.SetReadMode(1, mode);
    std::ranges::copy(rig->Render(0.01), std::back_inserter(audio));
    return audio;
  };
  EXPECT_EQ(play(RenderPlain), play(RenderAvx2));
}

}  // namespace
}  // namespace qvl::chip
