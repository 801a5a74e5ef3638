// Hosts that break the rules. Whatever they do, the output stays finite and the instrument plays on afterwards.
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <random>
#include <thread>

#include "host/editor_window.h"
#include "host/plugin_instance.h"
#include "support/measure.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

using host::Audio;
using host::PluginInstance;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
// A peak of a thousandth of full scale, which is -60 dB.
constexpr double kSilence = 1e-3;

// The buffers have exactly that size, and what the instrument does not fill is not finite.
std::vector<float> Block(PluginInstance& instance, int frames) {
  std::vector<float> left(frames, kNan), right(frames, kNan);
  instance.Process(left.data(), right.data(), frames);
  EXPECT_TRUE(AllFinite(left) && AllFinite(right)) << frames << " frames";
  return left;
}

// It never fades while a key is held, so a stuck note shows.
void LoadSustainedPatch(const PluginInstance& instance) {
  instance.LoadChunkFile(GeneratedFolder() + "/patches/Alto Sax.chunk");
}

// Each test starts with a fresh instance that already has the sustained patch.
class AbusiveHost : public testing::Test {
 protected:
  AbusiveHost() { LoadSustainedPatch(instance); }

  // All keys must have been released before. The wait ends at the first quiet block and lasts 100
  // * 4410 frames at most, which is 10 seconds at 44100 Hz. The new note then has to be clearly
  // louder than the limit for silence.
  void ExpectNoStuckNoteAndThatItPlays() {
    double peak = 1;
    for (int block = 0; block < 100 && peak > kSilence; ++block) peak = Peak(Block(instance, 4410));
    EXPECT_LE(peak, kSilence);
    instance.NoteOn(60);
    EXPECT_GT(Peak(Block(instance, 8820)), 5 * kSilence);
  }

  void SendEvents(const std::vector<vst::MidiEvent>& events) const {
    // Laid out as the plugin interface has it: the count, a reserved word, then the pointers. The
    // count includes the null event, so 402 events give 403. The list is gone when this returns,
    // before the block that plays the events.
    std::vector<intptr_t> list{std::ssize(events) + 1, 0, 0};  // A null event leads.
    for (const vst::MidiEvent& event : events) list.push_back(reinterpret_cast<intptr_t>(&event));
    instance.Dispatch(vst::kProcessEvents, 0, 0, list.data());
  }

  // Declared before the instance, so it is destroyed after it and the code stays loaded while the
  // instance closes.
  host::PluginLibrary library{PluginPath()};
  PluginInstance instance{library};
};

TEST_F(AbusiveHost, BlockSizesDoNotChangeTheSound) {
  for (const double rate : {44100, 48000}) {
    PluginInstance even(library, {.sampleRate = rate}), uneven(library, {.sampleRate = rate});
    // The first seven uneven blocks make up 546 frames, so the note at frame 1000 starts 454
    // frames into the block of 65536.
    even.NoteOn(60, 100, 1000);
    uneven.NoteOn(60, 100, 1000);
    std::vector<float> heard;
    for (const int frames : {256, 0, 1, 1, 0, 31, 257, 65536, 1, 1025}) {
      std::ranges::copy(Block(uneven, frames), std::back_inserter(heard));
    }
    EXPECT_GT(Peak(heard), kSilence);
    // Compared sample for sample, with no tolerance.
    EXPECT_TRUE(heard == even.RenderFrames(std::ssize(heard)).left) << rate;
  }
}

TEST_F(AbusiveHost, RateChangesUnderAHeldNote) {
  instance.NoteOn(64);
  for (const float rate : {96000.f, 0.f, 384000.f, -44100.f, 22050.f, kNan, 48000.f, kInfinity, 1.f, 3e9f}) {
    instance.Dispatch(vst::kSetSampleRate, 0, 0, nullptr, rate);
    Block(instance, 1500);
  }
  instance.NoteOff(64);
  // This one frame lets the note-off be processed before the rate changes again.
  Block(instance, 1);
  instance.Dispatch(vst::kSetSampleRate, 0, 0, nullptr, 44100);
  ExpectNoStuckNoteAndThatItPlays();
}

TEST_F(AbusiveHost, EveryCallMayComeBeforeOpenAndWithoutItsPointer) {
  PluginInstance early(library, {.open = false});
  const auto callEverything = [&] {
    for (int32_t opcode = -1; opcode < 100; ++opcode) {
      // Opening here would spoil the calls meant to come before it, and closing would end the
      // instance that the rest of the test needs.
      if (opcode == vst::kOpen || opcode == vst::kClose) continue;
      for (const int32_t index : {kLowest, -1, 0, kHighest}) early.Dispatch(opcode, index, index, nullptr, kNan);
    }
    early.SetParameter(0, 1);
    early.GetParameter(0);
    early.Text(vst::kGetParameterDisplay);
    early.SetChunk(early.GetChunk());
  };
  callEverything();
  early.NoteOn(60);
  // Exactly zero, not merely quiet: an instance that is not open must still fill its buffers.
  EXPECT_EQ(Peak(Block(early, 300)), 0);

  early.Open();
  callEverything();
  early.Open();
  EXPECT_LE(Peak(Block(early, 4410)), kSilence) << "the note from before it was open";
  early.NoteOn(60);
  EXPECT_GT(Peak(Block(early, 4410)), kSilence);
}

TEST_F(AbusiveHost, WildParameterValuesAreClamped) {
  const std::vector<uint8_t> saved = instance.GetChunk();
  const int count = instance.Effect().parameterCount;
  for (const float value : {kNan, kInfinity, -kInfinity, 1e30f, -1.f, 1.01f}) {
    instance.NoteOn(64);
    instance.NoteOff(64, 1000);
    // Two indices beyond each end are tried as well, and reading them must also give a value from
    // 0 to 1. NaN fails both comparisons.
    for (int index = -2; index < count + 2; ++index) {
      instance.SetParameter(index, value);
      const float kept = instance.GetParameter(index);
      ASSERT_TRUE(kept >= 0 && kept <= 1) << index << " set to " << value;
    }
    Block(instance, 1024);
  }
  // Brings back the sustained patch, since the sweep has left the parameters at extremes.
  instance.SetChunk(saved);
  instance.SetSampleRate(44100);  // Suspending cuts the notes, whose releases have become very long.
  ExpectNoStuckNoteAndThatItPlays();
}

// A value that is not finite is no value: every parameter keeps what it had, and so does a saved project.
TEST_F(AbusiveHost, NonFiniteParameterValuesChangeNothing) {
  const int count = instance.Effect().parameterCount;
  for (int index = 0; index < count; ++index) instance.SetParameter(index, 0.37f);
  Block(instance, 64);
  const std::vector<uint8_t> saved = instance.GetChunk();
  std::vector<float> values;
  // Read back instead of taken as 0.37, so a parameter that rounds to a step of its own is still
  // compared with what it really kept.
  for (int index = 0; index < count; ++index) values.push_back(instance.GetParameter(index));
  for (const float value : {kNan, kInfinity, -kInfinity}) {
    for (int index = 0; index < count; ++index) {
      instance.SetParameter(index, value);
      EXPECT_EQ(instance.GetParameter(index), values[index]) << index << " set to " << value;
    }
    Block(instance, 64);
  }
  // The chunk also shows a change that GetParameter would not.
  EXPECT_TRUE(instance.GetChunk() == saved);
}

TEST_F(AbusiveHost, WildTempos) {
  // The list ends with an ordinary tempo, so the closing check does not run under a wild one.
  for (const double tempo : {0.0, -120.0, 1e-300, 0.1, 1e6, 1e300, double{kNan}, double{kInfinity}, 120.0}) {
    instance.time.tempo = tempo;
    instance.NoteOn(64);
    instance.NoteOff(64, 2000);
    Block(instance, 2048);
  }
  ExpectNoStuckNoteAndThatItPlays();
}

TEST_F(AbusiveHost, TenThousandEventsInABlockLeaveNoNoteBehind) {
  for (const int spread : {1, 256}) {
    for (int i = 0; i < 10000; ++i) {
      // With a spread of 1 each event falls on frame 0; with 256 they run from frame 0 to 9999 *
      // 256 / 10000 = 255. The first 50 events press keys 30 to 79 and the last 50 release the
      // same keys, so dropping the end of a crowded block would leave notes sounding.
      const int key = 30 + i % 50, frame = i * spread / 10000;
      if (i >= 9950) {
        instance.NoteOff(key, frame);
      } else {
        i < 50 ? instance.NoteOn(key, 100, frame) : instance.Controller(1, i % 128, frame);
      }
    }
    Block(instance, 256);
  }
  // Another 10000 events, now as pairs that press and release a key on the same frame. The last
  // frame is 4999 / 20 = 249, still inside the block.
  for (int i = 0; i < 5000; ++i) {
    instance.NoteOn(i % 128, 100, i / 20);
    instance.NoteOff(i % 128, i / 20);
  }
  Block(instance, 256);
  ExpectNoStuckNoteAndThatItPlays();
}

TEST_F(AbusiveHost, BadBytesTypesAndOffsets) {
  // The fixed seed gives the same noise in each run.
  std::mt19937 random(1);
  const auto byte = [&] { return static_cast<uint8_t>(random()); };
  for (const int32_t offset : {kLowest, -1, 0, 255, 256, kHighest}) {
    std::vector<vst::MidiEvent> events(400);
    for (vst::MidiEvent& event : events) {
      // About one event in 13 (20 of 256) gets a random type. The first byte is random too, so it
      // need not be a valid status.
      event = {
          .type = byte() < 20 ? byte() : vst::kMidiEventType, .frameOffset = offset, .bytes = {byte(), byte(), byte()}};
    }
    // What is beyond the block is due in the next, even the note that has to wait for a note-off.
    events.push_back({.frameOffset = offset, .bytes = {0x80, 60, 0}});
    // The velocity is beyond the seven bits that MIDI allows.
    events.push_back({.frameOffset = offset, .bytes = {0x90, 60, 0xFF}});
    SendEvents(events);
    Block(instance, 256);
  }
  // Plays what the last round's offset put beyond its block.
  Block(instance, 256);

  // The noise has moved the controllers too.
  for (const int number : {120, 121}) instance.Controller(number, 0);
  // Controller 121 resets the controllers but by convention leaves the volume, number 7, as it is,
  // so that is set by hand.
  instance.Controller(7, 127);
  // The noise can contain program changes, so the sustained patch is loaded again.
  LoadSustainedPatch(instance);
  ExpectNoStuckNoteAndThatItPlays();
}

using AbusiveHostThreads = AbusiveHost;

TEST_F(AbusiveHostThreads, EditorOpensAndClosesWhileAudioRunsAndProjectsChange) {
  if (!host::EditorWindow::HasDisplay()) GTEST_SKIP() << "There is no display";
  const std::vector<uint8_t> saved = instance.GetChunk();
  // Joined however the body ends, so that a failure is reported rather than an abort.
  std::jthread audio([&](const std::stop_token& stop) {
    // The stop is looked at only between rounds, so each note-on is followed by its note-off and
    // no key stays held when the thread ends.
    for (int i = 0; !stop.stop_requested(); ++i) {
      instance.NoteOn(48 + i % 24);
      instance.NoteOff(48 + i % 24, 50);
      instance.SetParameter(0, 0.5f + i % 2 * 0.4f);
      Block(instance, 64);
    }
  });
  std::jthread projects([&] {
    // Loads the saved project, then the one just read while audio runs, then the saved one again.
    for (int i = 0; i < 3; ++i) instance.SetChunk(i % 2 ? instance.GetChunk() : saved);
  });
  for (int round = 0; round < 2; ++round) {
    host::EditorWindow window(instance);
    window.Run(100);
    instance.SetChunk(saved);
    window.Run(100);
  }
  // Both threads have to be finished before the closing check, which renders blocks on this
  // thread.
  audio.request_stop();
  audio.join();
  projects.join();
  ExpectNoStuckNoteAndThatItPlays();
}

TEST_F(AbusiveHostThreads, SixteenInstancesPlayAlikeSideBySide) {
  constexpr int kCount = 16;
  // A deque builds its elements in place and does not move them as it grows.
  std::deque<PluginInstance> instances;
  for (int i = 0; i < kCount; ++i) instances.emplace_back(library);
  // Sized in advance, so each thread writes to an element of its own.
  std::vector<Audio> heard(kCount);
  std::vector<std::jthread> threads;
  threads.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    threads.emplace_back([&, i] {
      for (const int key : {48, 64, 67}) instances[i].NoteOn(key);
      heard[i] = instances[i].Render(0.15);
    });
  }
  for (std::jthread& thread : threads) thread.join();
  // Without this, sixteen silent instances would pass as alike.
  EXPECT_GT(Peak(heard[0].left), kSilence);
  for (const Audio& audio : heard) EXPECT_TRUE(audio.left == heard[0].left && audio.right == heard[0].right);
}

}  // namespace
}  // namespace qvl::test
