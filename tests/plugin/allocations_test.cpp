// What the audio thread does, counted for allocations: none, from the first block on.
#include <gtest/gtest.h>

#include "host/plugin_instance.h"
#include "plugin/chunks.h"
#include "support/paths.h"

#ifdef QVL_COUNTS_ALLOCATIONS
#include "allocations.h"
#endif

namespace qvl::test {
namespace {

constexpr int kFrames = 64;
constexpr int32_t kMfxTypeAddress = 0x03E00100, kChorusTypeAddress = 0x03E00200, kReverbTypeAddress = 0x03E00300;

// Plays blocks and counts what the plug-in allocates while it makes them. Everything else is the host's.
class AudioThread {
 public:
  explicit AudioThread(host::PluginInstance& instance) : instance_(instance) {}

  size_t Play(double seconds) {
    size_t allocations = 0;
    for (int64_t done = 0; done < instance_.Frames(seconds); done += kFrames) {
#ifdef QVL_COUNTS_ALLOCATIONS
      const size_t before = bench::AllocationCount();
      instance_.Process(left_, right_, kFrames);
      allocations += bench::AllocationCount() - before;
#else
      instance_.Process(left_, right_, kFrames);
#endif
    }
    return allocations;
  }

 private:
  host::PluginInstance& instance_;
  float left_[kFrames]{}, right_[kFrames]{};
};

TEST(AudioThread, AllocatesNothingFromTheFirstBlockThroughPatchesEffectTypesAndChunks) {
#ifndef QVL_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "allocations are counted only in the plain Linux build";
#endif
  const host::PluginLibrary library(PluginPath());
  host::PluginInstance instance(library, {.blockSize = kFrames});
  AudioThread audio(instance);
  const auto hold = [&] {
    for (int key = 40; key < 90; key += 3) instance.NoteOn(key, 100);
  };

  EXPECT_EQ(audio.Play(0.01), 0u) << "the first block";
  hold();
  EXPECT_EQ(audio.Play(0.3), 0u) << "the first notes";
  for (const char* patch : {"Grand Piano", "Echo Pluck", "Full Strings"}) {
    instance.LoadChunkFile(GeneratedFolder() + "/patches/" + patch + ".chunk");
    hold();
    EXPECT_EQ(audio.Play(0.5), 0u) << patch;
  }
  for (const auto& [address, type] : {std::pair{kMfxTypeAddress, 12},
                                      {kMfxTypeAddress, 47},
                                      {kChorusTypeAddress, 2},
                                      {kReverbTypeAddress, 3},
                                      {kReverbTypeAddress, 1}}) {
    instance.SetChunk(MakeChunk({address, type}));
    hold();
    EXPECT_EQ(audio.Play(0.5), 0u) << std::hex << address << " " << type;
  }
  instance.SetChunk(instance.GetChunk());
  EXPECT_EQ(audio.Play(0.5), 0u) << "a project";
  instance.SetParameter(0, 0.3f);
  EXPECT_EQ(audio.Play(0.1), 0u) << "an edit";
  instance.SetSampleRate(48000);
  hold();
  EXPECT_EQ(audio.Play(0.5), 0u) << "a new rate";
}

}  // namespace
}  // namespace qvl::test
