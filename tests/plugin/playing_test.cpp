// The first things that a host does with a new instance, heard at its outputs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/plugin_instance.h"
#include "plugin/chunks.h"
#include "support/measure.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

// Plays the key from the very first sample, and gives its pitch in cents from 440 Hz once it has settled.
double CentsOfKey69(host::PluginInstance& instance, double rate) {
  instance.NoteOn(69);
  const host::Audio audio = instance.Render(1);
  const Samples settled = Between(audio.left, 0.5, 1, rate);
  EXPECT_GT(Rms(settled), 1e-3);
  return Cents(StrongestFrequency(settled, rate), 440);
}

TEST(Playing, AFreshInstanceIsInTuneAtEveryHostRate) {
  const host::PluginLibrary library(PluginPath());
  for (const double rate : {44100, 48000, 88200, 96000, 176400, 192000, 384000}) {
    host::PluginInstance instance(library, {.sampleRate = rate});
    EXPECT_NEAR(CentsOfKey69(instance, rate), 0, 2) << rate;
  }
}

TEST(Playing, ANoteRightAfterAChunkSounds) {
  const host::PluginLibrary library(PluginPath());
  host::PluginInstance instance(library);
  instance.Render(0.5);
  instance.SetChunk(instance.GetChunk());
  EXPECT_NEAR(CentsOfKey69(instance, kEngineRate), 0, 2);
}

// Patch changes and effect types spread their work over blocks by counting it, so where they land in the sound depends
// on the events alone: not on how fast the blocks come, nor on their size.
TEST(Playing, PatchAndEffectChangesSoundAlikeFlatOutInRealTimeAndInOddBlocks) {
  constexpr int kStep = 64 * 97;  // Both block sizes end a block here, where the next change is made.
  const std::vector<Chunk> changes = {ReadBytes(GeneratedFolder() + "/patches/Echo Pluck.chunk"),
                                      MakeChunk({0x03E00100, 47}),
                                      ReadBytes(GeneratedFolder() + "/patches/Full Strings.chunk"),
                                      MakeChunk({0x03E00300, 1}),
                                      MakeChunk({0x03E00200, 2}),
                                      ReadBytes(GeneratedFolder() + "/patches/Studio Kit.chunk")};
  const host::PluginLibrary library(PluginPath());
  const auto play = [&](int blockSize, bool paced) {
    host::PluginInstance instance(library, {.blockSize = blockSize});
    std::vector<float> heard;
    float left[97], right[97];
    auto due = std::chrono::steady_clock::now();
    for (const Chunk& change : changes) {
      instance.SetChunk(change);
      for (int note = 0; note < 6; ++note) instance.NoteOn(48 + 5 * note, 100, note * kStep / 6);
      for (int done = 0; done < kStep; done += blockSize) {
        if (paced) std::this_thread::sleep_until(due += std::chrono::microseconds(1000000 * blockSize / 44100));
        instance.Process(left, right, blockSize);
        heard.insert(heard.end(), left, left + blockSize);
      }
    }
    return heard;
  };
  const std::vector<float> flatOut = play(64, false);
  EXPECT_GT(Rms(flatOut), 0.01);
  EXPECT_TRUE(play(64, true) == flatOut);
  EXPECT_TRUE(play(97, false) == flatOut);
}

}  // namespace
}  // namespace qvl::test
