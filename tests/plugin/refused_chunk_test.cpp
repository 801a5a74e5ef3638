// Chunks that the instrument refuses, as a host meets them: whatever a refused chunk holds, the notes that sound and
// the controllers that were learned carry on as if it had never come.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "host/plugin_instance.h"
#include "platform/thread_mark.h"
#include "plugin/chunks.h"
#include "support/measure.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

using host::PluginInstance;

constexpr int32_t kMasterLevelAddress = 0x00400005;
constexpr int32_t kFirstControllerKey = 0x10000000;
constexpr int kLearnedController = 20;

Chunk RandomBytes(size_t size) {
  std::mt19937 random(7);
  Chunk bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

Chunk WithoutLastByte(Chunk chunk) {
  chunk.pop_back();
  return chunk;
}

// Each of the chunk's numbers in eight bytes, as a 64-bit host saves them.
Chunk Widened(const Chunk& chunk) {
  Chunk wide;
  for (size_t i = 0; i < chunk.size(); i += 4) {
    wide.insert(wide.end(), 4, 0);
    wide.insert(wide.end(), chunk.begin() + static_cast<ptrdiff_t>(i), chunk.begin() + static_cast<ptrdiff_t>(i + 4));
  }
  return wide;
}

// It never fades while the key is held, so a note that a chunk cut shows as silence.
void HoldNoteWithLearnedController(const PluginInstance& instance) {
  instance.LoadChunkFile(GeneratedFolder() + "/patches/Alto Sax.chunk");
  instance.SetChunk(MakeChunk({kFirstControllerKey + kLearnedController, kMasterLevelAddress}));
}

std::string MasterLevel(const PluginInstance& instance) { return instance.Text(vst::kGetParameterDisplay, 0); }

class RefusedChunk : public testing::Test {
 protected:
  const host::PluginLibrary library{PluginPath()};
};

// Each chunk goes to one of two instances that hold the same note, and the other shows what it would have played
// without it.
TEST_F(RefusedChunk, ChangesNothingThatIsHeardOrKept) {
  const Chunk whole = PluginInstance(library).GetChunk();
  const std::pair<const char*, Chunk> refused[] = {
      {"one byte", Chunk(1)},
      {"a whole chunk but its last byte", WithoutLastByte(whole)},
      {"a wide chunk but its last byte", WithoutLastByte(Widened(whole))},
      {"a pair but its last byte", WithoutLastByte(MakeChunk({kMasterLevelAddress, 5}))},
      {"a pair that names no parameter", MakeChunk({0x7F7F7F7F, 5})},
      {"a controller that moves no parameter", MakeChunk({kFirstControllerKey + kLearnedController, 0x7F7F7F7F})},
      {"noise of a chunk's size", RandomBytes(whole.size())},
      {"noise of a wide chunk's size", RandomBytes(2 * whole.size())},
      {"four megabytes of noise", RandomBytes(4 << 20)},
  };
  for (const auto& [name, chunk] : refused) {
    SCOPED_TRACE(name);
    PluginInstance instance(library), untouched(library);
    for (PluginInstance* each : {&instance, &untouched}) {
      HoldNoteWithLearnedController(*each);
      each->NoteOn(60);
      each->Render(0.5);
    }
    instance.SetChunk(chunk);
    // The learned controller still moves its parameter.
    for (PluginInstance* each : {&instance, &untouched}) each->Controller(kLearnedController, 40);
    const host::Audio heard = instance.Render(0.25), expected = untouched.Render(0.25);
    EXPECT_GT(Rms(expected.left), 1e-3);
    EXPECT_TRUE(heard.left == expected.left)
        << "the note plays at " << Decibels(Rms(heard.left)) << " dB, not " << Decibels(Rms(expected.left)) << " dB";
    EXPECT_EQ(MasterLevel(instance), "40");
    EXPECT_TRUE(instance.GetChunk() == untouched.GetChunk());
  }
}

// The state format allows a chunk to set only some parameters, so any whole number of pairs that names one is taken,
// whatever else it holds.
TEST_F(RefusedChunk, AChunkOfWholePairsIsTakenHoweverShort) {
  const PluginInstance instance(library);
  instance.SetChunk(MakeChunk({kMasterLevelAddress, 5}));
  EXPECT_EQ(MasterLevel(instance), "5");
  instance.SetChunk(MakeChunk({0x7F7F7F7F, 1, kMasterLevelAddress, 6}));
  EXPECT_EQ(MasterLevel(instance), "6");

  // A controller that a project left unlearned is a setting too: the chunk forgets what was learned.
  instance.SetChunk(MakeChunk({kFirstControllerKey + kLearnedController, kMasterLevelAddress}));
  instance.SetChunk(MakeChunk({kFirstControllerKey + kLearnedController, -1}));
  const Chunk saved = instance.GetChunk();
  EXPECT_EQ(MakeChunk({kFirstControllerKey + kLearnedController, -1}),
            Chunk(saved.end() - 8 * (128 - kLearnedController), saved.end() - 8 * (127 - kLearnedController)));
}

// A host may save its project on one thread while another asks for the state too. Each must be able to copy the bytes
// that it was given while the other's call makes new ones.
TEST(ChunkThreads, TwoThreadsReadTheChunkAtOnce) {
  const host::PluginLibrary library(PluginPath());
  const PluginInstance instance(library);
  const Chunk expected = instance.GetChunk();
  const auto read = [&] {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(instance.GetChunk(), expected);
  };
  std::jthread other(read);
  read();
}

// A thread that copied its chunk and ended, with nobody joining it yet, leaves the buffer to the next thread that asks.
// Only the system's word that the thread has ended orders the copy before the free.
TEST(ChunkThreads, AChunkCopiedByAThreadThatEndedUnjoinedGoesAtTheNextAsk) {
  const host::PluginLibrary library(PluginPath());
  const PluginInstance instance(library);
  const Chunk expected = instance.GetChunk();
  std::atomic<platform::ThreadMark*> marked = nullptr;
  std::jthread other([&] {
    marked.store(new platform::ThreadMark, std::memory_order_release);
    EXPECT_EQ(instance.GetChunk(), expected);
  });
  platform::ThreadMark* mark;
  while (!(mark = marked.load(std::memory_order_acquire))) std::this_thread::yield();
  while (!mark->HasEnded()) std::this_thread::yield();
  EXPECT_EQ(instance.GetChunk(), expected);
  delete mark;
}

}  // namespace
}  // namespace qvl::test
