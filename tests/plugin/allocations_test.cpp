// What the audio thread does: it allocates nothing and takes no page fault, from the first block on, and an instance
// plays the same whichever thread makes its blocks and whatever other instances that thread serves.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <ostream>
#include <semaphore>
#include <thread>
#include <variant>

#ifdef QVL_COUNTS_PAGE_FAULTS
#include <sys/resource.h>
#endif

#include "host/plugin_instance.h"
#include "plugin/chunks.h"
#include "support/measure.h"
#include "support/paths.h"

#ifdef QVL_COUNTS_ALLOCATIONS
#include "allocations.h"
#endif

namespace qvl::test {
namespace {

constexpr int kFrames = 64;
constexpr int32_t kMfxTypeAddress = 0x03E00100, kChorusTypeAddress = 0x03E00200, kReverbTypeAddress = 0x03E00300;
constexpr int32_t kFirstControllerKey = 0x10000000;  // A chunk's key for a learned controller, above every address.

// What the calling thread took while some work ran: memory that it asked for or gave back, and pages that the system
// had to map for it (minor faults) or read from the disk (major ones). A page fault stops the thread in the kernel
// for a microsecond or more, and a few dozen in one block cost it more than its period.
struct Taken {
  size_t allocations = 0;
  long pageFaults = 0;

  Taken& operator+=(const Taken& more) {
    allocations += more.allocations, pageFaults += more.pageFaults;
    return *this;
  }
  bool operator==(const Taken&) const = default;
  friend void PrintTo(const Taken& taken, std::ostream* out) {
    *out << taken.allocations << " allocations and " << taken.pageFaults << " page faults";
  }
};

// Windows counts page faults only for the whole process, so they are measured on Linux alone.
long PageFaultsSoFar() {
#ifdef QVL_COUNTS_PAGE_FAULTS
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
#else
  return 0;
#endif
}

// The stack of the host's audio thread is the host's, so each thread touches a generous stretch of it once, before
// the first work that it counts; what faults after that is the plug-in's.
[[gnu::noinline]] void TouchStack() {
  constexpr size_t kStretch = 512 << 10, kPage = 4096;
  volatile std::byte stretch[kStretch];
  for (size_t at = 0; at < kStretch; at += kPage) stretch[at] = std::byte{};
  static_cast<void>(stretch[0]);
}

// What the calling thread takes while `work` runs; nothing where that is not counted.
Taken TakenDuring(const std::function<void()>& work) {
  thread_local const bool touched = (TouchStack(), true);
  static_cast<void>(touched);
#ifdef QVL_COUNTS_ALLOCATIONS
  const size_t allocations = bench::AllocationCount();
#endif
  const long faults = PageFaultsSoFar();
  work();
  Taken taken{.pageFaults = PageFaultsSoFar() - faults};
#ifdef QVL_COUNTS_ALLOCATIONS
  taken.allocations = bench::AllocationCount() - allocations;
#endif
  return taken;
}

// Plays blocks and counts what the plug-in takes while it makes them. Everything else is the host's.
class AudioThread {
 public:
  explicit AudioThread(host::PluginInstance& instance) : instance_(instance) {}

  // `beforeBlock` is what the host does on the audio thread ahead of each block, and counts with it.
  Taken Play(
      double seconds, const std::function<void(int block)>& beforeBlock = [](int) {}) {
    Taken taken;
    int block = 0;
    for (int64_t done = 0; done < instance_.Frames(seconds); done += kFrames) {
      taken += TakenDuring([&] {
        beforeBlock(block++);
        instance_.Process(left_, right_, kFrames);
      });
    }
    return taken;
  }

 private:
  host::PluginInstance& instance_;
  float left_[kFrames]{}, right_[kFrames]{};
};

TEST(AudioThread, AllocatesNothingAndTakesNoPageFaultFromTheFirstBlockThroughPatchesEffectTypesAndChunks) {
#ifndef QVL_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "allocations and page faults are counted only in the plain Linux build";
#endif
  const host::PluginLibrary library(PluginPath());
  host::PluginInstance instance(library, {.blockSize = kFrames});
  AudioThread audio(instance);
  const auto hold = [&] {
    for (int key = 40; key < 90; key += 3) instance.NoteOn(key, 100);
  };

  EXPECT_EQ(audio.Play(0.01), Taken{}) << "the first block";
  hold();
  EXPECT_EQ(audio.Play(0.3), Taken{}) << "the first notes";
  for (const char* patch : {"Grand Piano", "Echo Pluck", "Full Strings"}) {
    instance.LoadChunkFile(GeneratedFolder() + "/patches/" + patch + ".chunk");
    hold();
    EXPECT_EQ(audio.Play(0.5), Taken{}) << patch;
  }
  for (const auto& [address, type] : {std::pair{kMfxTypeAddress, 12},
                                      {kMfxTypeAddress, 47},
                                      {kChorusTypeAddress, 2},
                                      {kReverbTypeAddress, 3},
                                      {kReverbTypeAddress, 1}}) {
    instance.SetChunk(MakeChunk({address, type}));
    hold();
    EXPECT_EQ(audio.Play(0.5), Taken{}) << std::hex << address << " " << type;
  }
  instance.SetChunk(instance.GetChunk());
  EXPECT_EQ(audio.Play(0.5), Taken{}) << "a project";
  instance.SetParameter(0, 0.3f);
  EXPECT_EQ(audio.Play(0.1), Taken{}) << "an edit";

  // More writes than a block holds, behind a note-on that a note-off on the block's last frame carries over: the host
  // sends the notes for the next block before the patches are loaded.
  std::array<vst::MidiEvent, 2> lastFrame{};
  lastFrame[0].bytes[0] = 0x80, lastFrame[1].bytes[0] = 0x90;
  for (vst::MidiEvent& event : lastFrame) event.frameOffset = kFrames - 1, event.bytes[1] = 60, event.bytes[2] = 100;
  std::array<intptr_t, 2 + sizeof(vst::EventList) / sizeof(intptr_t)> list{2};
  list[list.size() - 2] = reinterpret_cast<intptr_t>(&lastFrame[0]);
  list[list.size() - 1] = reinterpret_cast<intptr_t>(&lastFrame[1]);
  instance.Dispatch(vst::kProcessEvents, 0, 0, list.data());
  for (const char* patch : {"Echo Pluck", "Grand Piano", "Ring Orbit", "Full Strings", "Thumb Piano"}) {
    instance.LoadChunkFile(GeneratedFolder() + "/patches/" + patch + ".chunk");
  }
  EXPECT_EQ(audio.Play(1.0), Taken{}) << "five patches between two blocks";

  // The host's automation, its reads, and a learned controller that sets the multi-effect's type, all on the audio
  // thread.
  constexpr int kLearnedController = 20;
  instance.SetChunk(MakeChunk({kFirstControllerKey + kLearnedController, kMfxTypeAddress}));
  const Taken automated = audio.Play(1.0, [&](int block) {
    instance.SetParameter(block % 8, static_cast<float>(block % 10) / 10);
    static_cast<void>(instance.GetParameter(block % 8));
    if (block % 40 == 0) instance.Controller(kLearnedController, block / 40 % 64);
  });
  EXPECT_EQ(automated, Taken{}) << "automation and a learned controller";
  instance.SetSampleRate(48000);
  hold();
  EXPECT_EQ(audio.Play(0.5), Taken{}) << "a new rate";
}

// One change that a host makes between two blocks: a patch loaded, or an effect type set.
struct Change {
  int block;
  std::variant<const char*, std::pair<int32_t, int32_t>> what;
};
using Changes = std::vector<Change>;

// Patch changes a few blocks apart in both instances, among the three patches with a delay and one without, and then
// effect types. A unit's storage once followed the thread that resumed its set-up, so that one instance built a delay's
// wiring in the other's storage, or on the heap, and later destroyed it there.
const Changes kFirst = {{1, "Thumb Piano"},
                        {25, "Arcade Lead"},
                        {43, "Ring Orbit"},
                        {49, "Ring Orbit"},
                        {50, "Arcade Lead"},
                        {65, "Thumb Piano"},
                        {82, "Arcade Lead"},
                        {97, "Thumb Piano"},
                        {122, "Grand Piano"},
                        {137, "Ring Orbit"},
                        {147, "Ring Orbit"},
                        {152, "Grand Piano"},
                        {159, "Ring Orbit"},
                        {178, "Arcade Lead"},
                        {186, std::pair{kMfxTypeAddress, 47}},
                        {190, std::pair{kReverbTypeAddress, 3}}};
const Changes kSecond = {{1, "Thumb Piano"},
                         {22, "Thumb Piano"},
                         {44, "Ring Orbit"},
                         {53, "Grand Piano"},
                         {61, "Arcade Lead"},
                         {62, "Thumb Piano"},
                         {79, "Arcade Lead"},
                         {104, "Ring Orbit"},
                         {125, "Thumb Piano"},
                         {147, "Ring Orbit"},
                         {156, "Arcade Lead"},
                         {158, "Grand Piano"},
                         {170, "Arcade Lead"},
                         {175, "Thumb Piano"},
                         {176, "Arcade Lead"},
                         {185, std::pair{kMfxTypeAddress, 12}},
                         {187, std::pair{kChorusTypeAddress, 2}}};
// A change cuts the notes that still wait ahead of it, so the chords that sound are those well after the last change.
constexpr int kBlocks = 400;

// An instance that a host plays through a list of changes, a block at a time, counting what the plug-in takes.
class Played {
 public:
  Played(const host::PluginLibrary& library, const Changes& changes)
      : instance_(library, {.blockSize = kFrames}), changes_(changes) {
    samples_.reserve(2 * kFrames * kBlocks);
  }

  // The block's changes, from the thread that plays it, as from a host's thread that is free at the time.
  void PlayBlock() {
    for (; next_ < changes_.size() && changes_[next_].block == block_; ++next_) Apply(changes_[next_]);
    if (block_ % 40 == 0) {
      for (const int key : {45, 57, 64, 69, 76}) instance_.NoteOn(key, 100);
    }
    float left[kFrames], right[kFrames];
    taken_ += TakenDuring([&] { instance_.Process(left, right, kFrames); });
    samples_.insert(samples_.end(), left, left + kFrames);
    samples_.insert(samples_.end(), right, right + kFrames);
    ++block_;
  }

  const std::vector<float>& samples() const { return samples_; }
  const Taken& taken() const { return taken_; }

 private:
  void Apply(const Change& change) {
    if (const auto* patch = std::get_if<const char*>(&change.what)) {
      instance_.LoadChunkFile(GeneratedFolder() + "/patches/" + *patch + ".chunk");
    } else {
      const auto [address, type] = std::get<std::pair<int32_t, int32_t>>(change.what);
      instance_.SetChunk(MakeChunk({address, type}));
    }
  }

  host::PluginInstance instance_;
  const Changes& changes_;
  size_t next_ = 0;
  int block_ = 0;
  Taken taken_;
  std::vector<float> samples_;
};

std::vector<float> PlayedAlone(const host::PluginLibrary& library, const Changes& changes) {
  Played played(library, changes);
  for (int block = 0; block < kBlocks; ++block) played.PlayBlock();
  return played.samples();
}

void ExpectPlayedAsAlone(const Played& played, const std::vector<float>& alone, const char* which) {
  EXPECT_GT(Peak(alone), 0.01) << which;
  EXPECT_TRUE(played.samples() == alone) << which;
  EXPECT_EQ(played.taken(), Taken{}) << which;
}

TEST(AudioThread, TwoInstancesOnOneThreadEachPlayWhatTheyPlayAlone) {
  const host::PluginLibrary library(PluginPath());
  std::deque<Played> pair;
  for (const Changes* changes : {&kFirst, &kSecond}) pair.emplace_back(library, *changes);
  for (int block = 0; block < kBlocks; ++block) {
    for (Played& played : pair) played.PlayBlock();
  }
  ExpectPlayedAsAlone(pair[0], PlayedAlone(library, kFirst), "the first");
  ExpectPlayedAsAlone(pair[1], PlayedAlone(library, kSecond), "the second");
}

TEST(AudioThread, AnInstanceWhoseBlocksAlternateBetweenTwoThreadsPlaysWhatItPlaysOnOne) {
  const host::PluginLibrary library(PluginPath());
  Played played(library, kFirst);
  // Each thread waits for its turn, plays a block and hands the turn to the other.
  std::array<std::binary_semaphore, 2> turns{std::binary_semaphore(1), std::binary_semaphore(0)};
  const auto take = [&](int side) {
    for (int block = side; block < kBlocks; block += 2) {
      turns[side].acquire();
      played.PlayBlock();
      turns[1 - side].release();
    }
  };
  { const std::jthread first(take, 0), second(take, 1); }
  ExpectPlayedAsAlone(played, PlayedAlone(library, kFirst), "the instance");
}

}  // namespace
}  // namespace qvl::test
