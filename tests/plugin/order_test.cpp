// Writes from every side reach the engine in the order in which the state took them, so that what plays is what the
// host reads back and what a saved project restores, whatever the threads and however fast the blocks come.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "engine/parts/timbre_state.h"
#include "host/plugin_instance.h"
#include "plugin/chunks.h"
#include "support/measure.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

using host::PluginInstance;

constexpr int kFrames = 64;
constexpr double kSilent = -90;
constexpr int kMasterLevel = 0;  // The host's index of the master level.
constexpr int32_t kMasterLevelAddress = 0x00400005;
constexpr int32_t kFirstControllerKey = 0x10000000;  // A chunk's key for a learned controller, above every address.
constexpr int kLearnedController = 20;

Chunk Patch(const char* name) { return ReadBytes(GeneratedFolder() + "/patches/" + name + ".chunk"); }

int IndexOf(const PluginInstance& instance, const char* name) {
  const int index = instance.FindParameter(name);
  EXPECT_GE(index, 0) << name;
  return index;
}

// The level of a chord, in dB, once the engine has had time to finish what it was given.
double ChordLevel(PluginInstance& instance) {
  instance.Render(1.0);
  for (const int key : {48, 60, 67}) instance.NoteOn(key);
  const host::Audio audio = instance.Render(0.4);
  for (const int key : {48, 60, 67}) instance.NoteOff(key);
  return std::max(Decibels(Rms(audio.left) + Rms(audio.right)), kSilent);
}

// What a host hears on reopening the project that the instance would save now.
void ExpectSoundsAsItsOwnProject(const host::PluginLibrary& library, PluginInstance& instance, int index,
                                 const std::string& trial) {
  PluginInstance reopened(library, {.blockSize = kFrames});
  reopened.SetChunk(instance.GetChunk());
  EXPECT_EQ(instance.GetParameter(index), reopened.GetParameter(index)) << trial;
  EXPECT_NEAR(ChordLevel(instance), ChordLevel(reopened), 0.5) << trial;
}

class Order : public testing::Test {
 protected:
  host::PluginLibrary library{PluginPath()};
};

using OrderThreads = Order;

// A host value that arrives while another thread loads a chunk: either may be the later, but the engine must end on
// the one that the state ends on. The audio thread sends it between two blocks, as hosts send automation, or another
// thread does, a few blocks into the load.
TEST_F(OrderThreads, AHostValueDuringAChunkLoadEndsWhereTheStateEnds) {
  const Chunk initial = PluginInstance(library).GetChunk();
  for (const bool fromAudio : {true, false}) {
    for (int delay = 0; delay < 6; ++delay) {
      const std::string trial = (fromAudio ? "from the audio thread, " : "from another thread, ") +
                                std::to_string(delay) + " blocks into the load";
      PluginInstance instance(library, {.blockSize = kFrames});
      const int toneLevel = IndexOf(instance, "TONE1 LEVEL");
      instance.SetChunk(Patch("Grand Piano"));
      instance.Render(0.5);

      std::atomic<int> loadStarted = -1, blocks = 0;
      std::atomic<bool> loaded = false;
      const auto due = [&] { return loaded || (loadStarted >= 0 && blocks >= loadStarted + delay); };
      std::jthread audio([&] {
        float left[kFrames], right[kFrames];
        for (bool sent = !fromAudio; !loaded || !sent; ++blocks) {
          if (!sent && due()) {
            instance.SetParameter(toneLevel, 0);
            sent = true;
          }
          instance.Process(left, right, kFrames);
        }
      });
      std::jthread other([&] {
        if (fromAudio) return;
        while (!due()) std::this_thread::yield();
        instance.SetParameter(toneLevel, 0);
      });
      loadStarted = blocks.load();
      instance.SetChunk(initial);
      loaded = true;
      audio.join();
      other.join();
      ExpectSoundsAsItsOwnProject(library, instance, toneLevel, trial);
    }
  }
}

// Two host threads automate at once, beside the audio thread: the engine ends on the state, whichever wrote last.
TEST_F(OrderThreads, TwoHostThreadsAutomateAtOnce) {
  PluginInstance instance(library, {.blockSize = kFrames});
  const int patchLevel = IndexOf(instance, "PATCH LEVEL");
  std::atomic<bool> done = false;
  std::jthread audio([&] {
    float left[kFrames], right[kFrames];
    while (!done) instance.Process(left, right, kFrames);
  });
  {
    const auto automate = [&](int side) {
      for (int i = 0; i < 20000; ++i) instance.SetParameter(patchLevel, static_cast<float>(side + i % 64) / 127);
    };
    const std::jthread first(automate, 0), second(automate, 63);
  }
  done = true;
  audio.join();
  ExpectSoundsAsItsOwnProject(library, instance, patchLevel, "two writers");
}

// More writes wait than a block takes, as when a host restores several projects at once: a host value sent after them
// still has the last word.
TEST_F(Order, AHostValueAfterMoreWritesThanABlockTakesWins) {
  PluginInstance instance(library, {.blockSize = kFrames});
  const int patchLevel = IndexOf(instance, "PATCH LEVEL");
  instance.Render(0.1);
  for (const char* name : {"Echo Pluck", "Grand Piano", "Ring Orbit", "Full Strings", "Thumb Piano", "Alto Sax"}) {
    instance.SetChunk(Patch(name));
  }
  instance.SetParameter(patchLevel, 0);
  EXPECT_EQ(instance.GetParameter(patchLevel), 0);
  EXPECT_EQ(ChordLevel(instance), kSilent);
  ExpectSoundsAsItsOwnProject(library, instance, patchLevel, "six patches");
}

// What one block cannot take reaches the engine in the blocks that follow, whenever they come: a bounce, a render that
// pauses after the loads and a second bounce are the same.
TEST_F(Order, WritesBeyondABlockArriveAtTheSameBlockFlatOutOrPaused) {
  const auto render = [&](bool paused) {
    PluginInstance instance(library, {.blockSize = kFrames});
    instance.RenderFrames(10 * kFrames);
    for (const char* name : {"Echo Pluck", "Grand Piano", "Ring Orbit", "Full Strings", "Thumb Piano", "Alto Sax"}) {
      instance.SetChunk(Patch(name));
    }
    if (paused) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int note = 0; note < 8; ++note) instance.NoteOn(48 + 3 * note, 100, note * 2000);
    return instance.RenderFrames(600 * kFrames).left;
  };
  const std::vector<float> flatOut = render(false);
  EXPECT_GT(Rms(flatOut), 1e-3);
  EXPECT_TRUE(render(true) == flatOut);
  EXPECT_TRUE(render(false) == flatOut);
}

// A learned controller's steps keep their frames in a long block, even when the host set the same parameter just before
// it: the host's value opens the block, and the controller's writes behind it take over where they come.
TEST_F(Order, ALearnedControllersStepIsHeardAtItsFrameAfterAHostValue) {
  constexpr int kBlock = 8192;
  const auto render = [&](bool hostValueFirst) {
    PluginInstance instance(library, {.blockSize = kBlock});
    instance.SetChunk(MakeChunk({kFirstControllerKey + kLearnedController, kMasterLevelAddress}));
    for (const int key : {48, 60, 67}) instance.NoteOn(key);
    instance.RenderFrames(4 * kBlock);
    if (hostValueFirst) instance.SetParameter(kMasterLevel, 1);
    instance.Controller(kLearnedController, 0);
    instance.Controller(kLearnedController, 127, kBlock / 2);
    return instance.RenderFrames(kBlock).left;
  };
  const std::vector<float> afterAHostValue = render(true);
  const auto half = [&](int which) { return Samples(afterAHostValue).subspan(which * kBlock / 2, kBlock / 2); };
  EXPECT_LT(Decibels(Rms(half(0))), Decibels(Rms(half(1))) - 20);
  EXPECT_TRUE(afterAHostValue == render(false));
}

// Past the audio path's reserve in one block, a learned controller is dropped, and so is the value that it would give
// its parameter: the state ends on the last one that the engine was given.
TEST_F(Order, ALearnedControllerBeyondTheReserveOfABlockSetsNothing) {
  constexpr int kReserve = 65196;
  PluginInstance instance(library, {.blockSize = kFrames});
  instance.SetChunk(MakeChunk({kFirstControllerKey + kLearnedController, kMasterLevelAddress}));
  for (int i = 0; i < kReserve; ++i) instance.Controller(kLearnedController, 100);
  instance.Controller(kLearnedController, 0);
  instance.RenderFrames(kFrames);
  EXPECT_EQ(instance.GetParameter(kMasterLevel), 100 / 127.0f);
  ExpectSoundsAsItsOwnProject(library, instance, kMasterLevel, "beyond the reserve");
}

// A pedal's controller and the value it is set to; 0 leaves it up.
struct Pedal {
  int controller = cc::kHold;
  int value = 0;
};

// How long a sounding chord goes on after a panic that follows this many note-ons, sent at once `delay` seconds before
// it, with the pedal set. Without chorus and reverb, so that what is heard is the voices, and not a tail that the
// notes which had started before the panic leave in the effects.
double SecondsToSilence(const host::PluginLibrary& library, int notes, Pedal pedal, int panic, double delay = 0) {
  constexpr double kStep = 0.01;
  PluginInstance instance(library);
  instance.SetChunk(Patch("Alto Sax"));
  for (const char* level : {"PATCH CHORUS LEVEL", "PATCH REVERB LEVEL"}) {
    instance.SetParameter(IndexOf(instance, level), 0);
  }
  instance.Controller(pedal.controller, pedal.value);
  for (const int key : {60, 64, 67, 72}) instance.NoteOn(key);
  instance.Render(0.5);
  for (int i = 0; i < notes; ++i) instance.NoteOn(36 + i % 48, 100);
  if (delay > 0) instance.Render(delay);
  instance.Controller(panic, 0);
  for (double seconds = 0; seconds < 20; seconds += kStep) {
    const host::Audio audio = instance.Render(kStep);
    if (Peak(audio.left) + Peak(audio.right) < 1e-4) return seconds;
  }
  return 20;
}

// A panic behind a flood passes over the note-ons that wait ahead of it, whether it comes in the flood's block or a
// little later, and whatever the pedals, since all notes off lets them up before it releases the keys. All sound off
// is heard as soon as behind none; all notes off lets as many notes as there are voices start and release, and is heard
// no later than behind them.
TEST_F(Order, APanicIsHeardAtOnceBehindAFlood) {
  constexpr int kVoices = 128;
  const Pedal pedals[] = {{cc::kHold, 127}, {cc::kHold, 64}, {cc::kSostenuto, 127}};
  for (const int panic : {cc::kAllSoundOff, cc::kAllNotesOff}) {
    const double latest = panic == cc::kAllSoundOff ? SecondsToSilence(library, 0, {}, panic) + 0.1
                                                    : SecondsToSilence(library, kVoices, {}, panic);
    EXPECT_LT(latest, 0.5) << panic;
    for (const int notes : {50, 200, 1000, 10000}) {
      for (const int delayMs : {0, 100}) {
        EXPECT_LE(SecondsToSilence(library, notes, {}, panic, delayMs / 1000.0), latest)
            << panic << " behind " << notes << ", " << delayMs << " ms later";
      }
    }
    for (const Pedal pedal : pedals) {
      EXPECT_LE(SecondsToSilence(library, 10000, pedal, panic), latest)
          << panic << " with controller " << pedal.controller << " at " << pedal.value;
    }
  }
}

// A note that ends `frames` after it starts, with a note-off or with a panic, and what follows. It starts just after
// the engine has read its messages, so that it reads the note and an end up to 30 frames later together.
constexpr int kNoteStart = 32;
host::Audio NoteEndedAfter(const host::PluginLibrary& library, const char* patch, int blockSize, int frames,
                           std::optional<int> panic) {
  PluginInstance instance(library, {.blockSize = blockSize});
  instance.SetChunk(Patch(patch));
  instance.Render(0.5);
  instance.NoteOn(60, 100, kNoteStart);
  const int end = kNoteStart + frames;
  panic ? instance.Controller(*panic, 0, end) : instance.NoteOff(60, end);
  return instance.Render(2.5);
}

// The level of what sounds for 1.2 s from 20 ms after a panic, when all sound off has damped the voices and the
// effects' tails are left.
double LevelAfterDamp(const host::Audio& audio, int frames) {
  const double from = (kNoteStart + frames) / kEngineRate + 0.02, to = from + 1.2;
  return Decibels(Rms(Between(audio.left, from, to)) + Rms(Between(audio.right, from, to)));
}

// A panic just behind a note-on, as a host sends at a stop or at a loop's end, ends that note as it ends any other:
// all notes off as a note-off at its frame would, with the note's release, and all sound off leaving no more than it
// leaves of a note that has sounded for a second.
TEST_F(Order, APanicJustBehindANoteEndsItAsItEndsAnyOther) {
  for (const char* patch : {"12 Strings", "Grand Piano", "Alto Sax"}) {
    for (const int blockSize : {64, 512}) {
      constexpr int kSecond = static_cast<int>(kEngineRate);
      const double soundedLeaves =
          LevelAfterDamp(NoteEndedAfter(library, patch, blockSize, kSecond, cc::kAllSoundOff), kSecond);
      for (const int frames : {0, 30}) {
        const std::string trial = std::string(patch) + " in blocks of " + std::to_string(blockSize) + ", " +
                                  std::to_string(frames) + " frames";
        const host::Audio released = NoteEndedAfter(library, patch, blockSize, frames, std::nullopt);
        const host::Audio notesOff = NoteEndedAfter(library, patch, blockSize, frames, cc::kAllNotesOff);
        EXPECT_GT(Peak(released.left), 0.03) << trial;
        EXPECT_TRUE(notesOff.left == released.left && notesOff.right == released.right) << trial;

        const host::Audio soundOff = NoteEndedAfter(library, patch, blockSize, frames, cc::kAllSoundOff);
        EXPECT_LE(LevelAfterDamp(soundOff, frames), soundedLeaves) << trial;
      }
    }
  }
}

}  // namespace
}  // namespace qvl::test
