// A long sitting with the library.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <random>

#include "host/plugin_instance.h"
#include "support/measure.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

constexpr int kSeconds = 600;
constexpr int kSecondsPerPatch = 5;

// Plays random notes, controllers, automation and patches, a second at a time.
class RandomPlayer {
 public:
  explicit RandomPlayer(const host::PluginLibrary& library) : instance_(library, {.sampleRate = 48000}) {
    for (const auto& file : std::filesystem::directory_iterator(GeneratedFolder() + "/patches")) {
      if (file.path().extension() == ".chunk") patches_.push_back(file.path());
    }
    // A directory lists its files in no fixed order. Once they are sorted, the same random index
    // means the same patch for both players and in each run.
    std::ranges::sort(patches_);
  }

  host::Audio PlaySecond(int second) {
    if (second % kSecondsPerPatch == 0) {
      instance_.LoadChunkFile(patches_[Below(std::ssize(patches_))]);
      instance_.time.tempo = 40 + Below(200);
    }
    const int64_t frames = instance_.Frames(1);
    for (int i = 0; i < 8; ++i) {
      const int key = 24 + Below(80), start = Below(frames);
      instance_.NoteOn(key, 1 + Below(127), start);
      // The release can fall almost three seconds after the start of this second, past the frames
      // rendered below, so a note may outlast the second that struck it.
      instance_.NoteOff(key, start + Below(2 * frames));
      const int index = Below(instance_.Effect().parameterCount);
      instance_.SetParameter(index, Below(101) / 100.0f);
    }
    for (const auto& [status, first] : {std::pair(0xB0, 1), {0xB0, 64}, {0xE0, 0}}) {
      const int value = Below(128);
      instance_.Midi(status, first, value, Below(frames));
    }
    return instance_.RenderFrames(frames);
  }

 private:
  int Below(int64_t limit) { return static_cast<int>(random_() % limit); }

  host::PluginInstance instance_;
  std::vector<std::string> patches_;
  // Equal seeds give both players the same draws, as long as each makes them in the same order.
  std::mt19937 random_{1};
};

size_t AllocatedBytes() {
  const struct mallinfo2 heap = mallinfo2();
  // uordblks leaves out the large blocks that malloc maps directly; hblkhd adds them.
  return heap.uordblks + heap.hblkhd;
}

TEST(Endurance, TenMinutesOfRandomPlayingRepeatExactlyInFlatMemory) {
  const host::PluginLibrary library(PluginPath());
  RandomPlayer first(library), second(library);
  size_t early = 0;
  int loudSeconds = 0;
  for (int time = 0; time < kSeconds; ++time) {
    // Each player is used by one thread at a time, and get() waits for the twin before anything is
    // compared or measured.
    auto twin = std::async(std::launch::async, [&] { return second.PlaySecond(time); });
    const host::Audio audio = first.PlaySecond(time), again = twin.get();
    ASSERT_TRUE(AllFinite(audio.left) && AllFinite(audio.right)) << "second " << time;
    ASSERT_TRUE(audio.left == again.left && audio.right == again.right) << "second " << time;
    loudSeconds += Peak(audio.left) > 0.01;
    // The baseline waits for second 10, when the third patch has been loaded, so that what the
    // first loads allocate for good does not count as growth. The last second must stay within 1
    // MiB of it.
    if (time == 2 * kSecondsPerPatch) early = AllocatedBytes();
    if (time == kSeconds - 1) {
      EXPECT_LT(AllocatedBytes(), early + (1 << 20));
    }
  }
  // More than 450 of the 600 seconds have to be audible, since two silent players would agree too.
  EXPECT_GT(loudSeconds, kSeconds * 3 / 4);
}

}  // namespace
}  // namespace qvl::test
