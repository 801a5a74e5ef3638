// The library as a host meets it, through its entry point alone.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "general/files.h"
#include "host/plugin_instance.h"
#include "plugin/chunks.h"
#include "support/heap.h"
#include "support/measure.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

namespace fs = std::filesystem;
using host::PluginInstance;
using host::PluginLibrary;

constexpr int32_t kMasterLevelAddress = 0x00400005;
constexpr int32_t kMfxTypeAddress = 0x03E00100;
constexpr int32_t kReverbTypeAddress = 0x03E00300;
// The bytes of a chunk that this version saves.
constexpr size_t kChunkBytes = 131440;

int32_t NumberAt(const Chunk& chunk, size_t index) {
  const uint8_t* bytes = &chunk[4 * index];
  return static_cast<int32_t>(uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3]);
}

class Instrument : public testing::Test {
 protected:
  std::string MasterLevel() const { return instance.Text(vst::kGetParameterDisplay, 0); }

  PluginLibrary library{PluginPath()};
  PluginInstance instance{library};
};

TEST_F(Instrument, DescribesItself) {
  const vst::Effect& effect = instance.Effect();
  EXPECT_EQ(effect.uniqueId, 0x56647333);
  EXPECT_EQ(std::tuple(effect.inputCount, effect.outputCount, effect.programCount), std::tuple(0, 2, 1));
  EXPECT_EQ(effect.flags, 1 + 16 + 32 + 256);
  EXPECT_EQ(instance.Text(vst::kGetProductName), "QVL VADORUVUV");
  EXPECT_EQ(instance.Text(vst::kGetVendorName), "Morvel Cloud");
  EXPECT_EQ(instance.Dispatch(vst::kGetVendorVersion), 1050);
  EXPECT_EQ(instance.Dispatch(vst::kCanDo, 0, 0, std::string("receiveVstMidiEvent").data()), 1);
  EXPECT_EQ(instance.Dispatch(vst::kCanDo, 0, 0, std::string("sendVstMidiEvent").data()), -1);

  vst::PinProperties pin{};
  EXPECT_EQ(instance.Dispatch(vst::kGetOutputProperties, 2, 0, &pin), 0);
  EXPECT_EQ(instance.Dispatch(vst::kGetOutputProperties, 1, 0, &pin), 1);
  EXPECT_STREQ(pin.label, "Stereo Out");
  EXPECT_EQ(pin.flags, vst::kPinIsStereo);

  EXPECT_EQ(effect.parameterCount, 233);
  const std::pair<int, const char*> names[] = {{0, "MASTER LEVEL"},
                                               {6, "RESOANCE OFFSET"},
                                               {10, "PATCH MFX DRY SEND"},
                                               {22, "TONE1 CHO SEND(nonMFX)"},
                                               {138, "TONE4 LFO2 PAN DEPTH"},
                                               {144, "RHYTHM REVERB LEVEL"},
                                               {232, "RHYTHM KEY88 LEVEL"},
                                               {233, ""},
                                               {-1, ""}};
  for (const auto& [index, name] : names) EXPECT_EQ(instance.Text(vst::kGetParameterName, index), name);
}

TEST_F(Instrument, ChunkHoldsEveryStoredValueAndRoundTrips) {
  for (int index = 0; index < 233; ++index) instance.SetParameter(index, (index % 10) / 9.0f);
  const Chunk chunk = instance.GetChunk();
  ASSERT_EQ(chunk.size(), kChunkBytes);
  for (size_t pair = 1; pair < 15216; ++pair) ASSERT_LT(NumberAt(chunk, 2 * pair - 2), NumberAt(chunk, 2 * pair));
  EXPECT_EQ(Chunk(chunk.end() - 8, chunk.end()), MakeChunk({0x1000007F, -1}));

  Chunk wide;
  for (size_t i = 0; i < chunk.size(); ++i) {
    if (i % 4 == 0) wide.insert(wide.end(), 4, 0xAB);
    wide.push_back(chunk[i]);
  }
  for (const Chunk& saved : {chunk, wide}) {
    const PluginInstance other(library);
    ASSERT_NE(other.GetChunk(), chunk);
    other.SetChunk(saved);
    EXPECT_EQ(other.GetChunk(), chunk);
    for (int index = 0; index < 233; ++index) ASSERT_EQ(other.GetParameter(index), instance.GetParameter(index));
  }
}

// The first tone's pitch envelope depth is -12 to 12 to the engine, which stores it as 4 to 28.
TEST_F(Instrument, SignedValueIsSavedCentredOn64) {
  constexpr int kIndex = 26;
  constexpr int32_t kAddress = 0x03E0103A;
  for (const auto& [value, number] : {std::pair(1.0f, 76), {0.0f, 52}}) {
    instance.SetParameter(kIndex, value);
    const Chunk chunk = instance.GetChunk();
    const Chunk saved = MakeChunk({kAddress, number});
    EXPECT_NE(std::search(chunk.begin(), chunk.end(), saved.begin(), saved.end()), chunk.end()) << number;
  }
}

TEST_F(Instrument, HostValueCountsAtOnceAndYieldsToALaterChunk) {
  instance.SetParameter(0, 0.25f);
  EXPECT_EQ(instance.GetParameter(0), 32 / 127.0f);
  const Chunk saved = instance.GetChunk();
  instance.SetParameter(0, 7);
  EXPECT_EQ(MasterLevel(), "127");
  instance.SetChunk(saved);
  EXPECT_EQ(MasterLevel(), "32");
  EXPECT_EQ(instance.GetChunk(), saved);
}

TEST_F(Instrument, SavedControllerMovesItsParameter) {
  instance.SetChunk(MakeChunk({0x10000014, kMasterLevelAddress}));
  instance.Midi(0xB5, 20, 64);
  instance.RenderFrames(64);
  EXPECT_EQ(MasterLevel(), "64");
  EXPECT_EQ(NumberAt(instance.GetChunk(), 2 * (16302 + 20) + 1), kMasterLevelAddress);

  // A chunk replaces every assignment, so one that names no controller leaves none.
  instance.SetChunk(MakeChunk({kMasterLevelAddress, 64}));
  instance.Controller(20, 5);
  instance.RenderFrames(64);
  EXPECT_EQ(MasterLevel(), "64");
}

TEST_F(Instrument, DamagedChunksDoNoHarm) {
  const Chunk good = instance.GetChunk();
  std::mt19937 random(1);
  Chunk noise(300000), wildValues = good;
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  for (size_t i = 0; i < good.size(); ++i) wildValues[i] = i % 8 < 4 ? good[i] : noise[i];

  for (const Chunk& chunk : {Chunk(), Chunk(good.begin(), good.begin() + 1001), noise}) instance.SetChunk(chunk);
  EXPECT_EQ(instance.GetChunk(), good);

  instance.SetChunk(wildValues);
  instance.NoteOn(60, 100, 2000);
  EXPECT_TRUE(AllFinite(instance.Render(0.3).left));
  instance.SetChunk(MakeChunk({kMasterLevelAddress, 128 + 5}));
  EXPECT_EQ(MasterLevel(), "127");
  instance.SetChunk(good);
  EXPECT_EQ(instance.GetChunk(), good);
}

using InstrumentThreads = Instrument;

// Makes threads take turns: Await(n) returns once Pass() has been called n times. In the Windows build, a thread that
// waited on an atomic instead sometimes never woke.
class Turns {
 public:
  void Await(int passes) {
    std::unique_lock lock(mutex_);
    passed_.wait(lock, [&] { return passes_ >= passes; });
  }
  void Pass() {
    const std::scoped_lock lock(mutex_);
    ++passes_;
    passed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable passed_;
  int passes_ = 0;
};

// Each project has other effects, so the next one arrives while the engine is still changing over to them.
TEST_F(InstrumentThreads, ProjectIsRestoredWhileAudioAndAutomationRun) {
  const Chunk saved = instance.GetChunk();
  std::atomic<int> blocks = 0;
  // Joined however the body ends, so that a failure is reported rather than an abort.
  std::jthread audio([&](const std::stop_token& stop) {
    for (int i = 0; !stop.stop_requested(); i = ++blocks) {
      instance.Controller(20, 64 + i % 64);
      instance.NoteOn(48 + i % 24);
      instance.NoteOff(48 + i % 24, 200);
      instance.RenderFrames(64);
      instance.SetParameter(2, 1 - instance.GetParameter(2));
    }
  });
  for (int i = 1; i <= 5; ++i) {
    Chunk chunk = saved;
    std::ranges::copy(MakeChunk({kMfxTypeAddress, 11 * i, kReverbTypeAddress, i, 0x10000014, kMasterLevelAddress}),
                      std::back_inserter(chunk));
    instance.SetChunk(chunk);
    for (const int until = blocks + 10; blocks < until;) {
      instance.SetParameter(26, (blocks % 2) * 0.5f);
      std::this_thread::yield();
    }
    EXPECT_EQ(instance.GetChunk().size(), kChunkBytes);
  }
  audio.request_stop();
  audio.join();

  instance.NoteOn(60);
  const host::Audio after = instance.Render(1);
  EXPECT_TRUE(AllFinite(after.left));
  EXPECT_GT(Peak(after.left) + Peak(after.right), 1e-3);
}

// The host copies a chunk after the call that made it has returned. Other threads that ask meanwhile, each still
// running and so each a thread of its own, and each after a change of the state, leave the first caller's bytes alone.
TEST_F(InstrumentThreads, AChunkStaysUntilItsOwnThreadAsksAgain) {
  constexpr int kFirstLevel = 100;
  for (const int threads : {5, 8}) {
    instance.SetChunk(MakeChunk({kMasterLevelAddress, kFirstLevel}));
    Turns turns;
    std::vector<std::jthread> callers;
    callers.emplace_back([&] {
      uint8_t* bytes = nullptr;
      const intptr_t size = instance.Dispatch(vst::kGetChunk, 0, 0, &bytes);
      const Chunk copiedAtOnce(bytes, bytes + size);
      turns.Pass();
      turns.Await(threads);
      EXPECT_EQ(Chunk(bytes, bytes + size), copiedAtOnce) << threads << " threads";
      turns.Pass();
    });
    for (int caller = 1; caller < threads; ++caller) {
      callers.emplace_back([&, caller] {
        turns.Await(caller);
        instance.SetChunk(MakeChunk({kMasterLevelAddress, caller}));
        instance.GetChunk();
        turns.Pass();
        turns.Await(threads + 1);
      });
    }
  }
}

// A host saves from the threads of a pool whose idle threads retire, while a thread that saved before them still runs
// and has yet to copy its chunk. The chunks of the threads that have ended go, and the running thread's stays. The
// heap counts the chunks kept, in units of what the running thread's chunk took.
TEST_F(InstrumentThreads, ChunksOfThreadsThatHaveEndedAreFreed) {
  constexpr int kSaves = 1000;
  constexpr int kPoolSize = 4;
  instance.GetChunk();
  Turns turns;
  const auto beforeFirst = static_cast<double>(HeapBytesInUse());
  double oneChunk = 0;
  std::jthread slow([&] {
    uint8_t* bytes = nullptr;
    const intptr_t size = instance.Dispatch(vst::kGetChunk, 0, 0, &bytes);
    oneChunk = HeapBytesInUse() - beforeFirst;
    const Chunk copiedAtOnce(bytes, bytes + size);
    turns.Pass();
    turns.Await(2);
    EXPECT_EQ(Chunk(bytes, bytes + size), copiedAtOnce);
  });
  turns.Await(1);
  // So that the slow thread's bytes differ from every later chunk.
  instance.SetChunk(MakeChunk({kMasterLevelAddress, 1}));

  const auto before = static_cast<double>(HeapBytesInUse());
  for (int saves = 0; saves < kSaves; saves += kPoolSize) {
    std::vector<std::jthread> pool;
    for (int thread = 0; thread < kPoolSize; ++thread) {
      pool.emplace_back([&] { EXPECT_EQ(instance.GetChunk().size(), kChunkBytes); });
    }
  }
  // This thread's call drops the last of the pool's chunks; a thread that has only just been joined may stay.
  instance.GetChunk();
  const double keptChunks = (HeapBytesInUse() - before) / oneChunk;
  turns.Pass();
  slow.join();
  EXPECT_GE(oneChunk, kChunkBytes);
  EXPECT_LE(keptChunks, 2);
}

#ifndef _WIN32
int ThreadCount() { return std::distance(fs::directory_iterator("/proc/self/task"), {}); }

// A thread that has been joined may stay listed for a moment.
bool ThreadCountFallsTo(int count) {
  for (int i = 0; i < 1000 && ThreadCount() > count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return ThreadCount() <= count;
}
#endif

TEST(Library, InstancesComeAndGoInAnyOrderAndLeaveNothingRunning) {
#ifndef _WIN32
  const int threads = ThreadCount();
#endif
  for (int round = 0; round < 2; ++round) {
    const PluginLibrary library(PluginPath());
    std::optional<PluginInstance> first(library), second(library), unopened;
    unopened.emplace(library, host::Options{.open = false});
    EXPECT_EQ(unopened->Effect().parameterCount, 0);
    (round == 0 ? first : second).reset();
    PluginInstance& survivor = *(round == 0 ? second : first);
    EXPECT_EQ(survivor.GetChunk().size(), kChunkBytes);
    EXPECT_TRUE(AllFinite(survivor.Render(0.02).left));
  }
#ifndef _WIN32
  EXPECT_TRUE(ThreadCountFallsTo(threads));
  EXPECT_EQ(dlopen(PluginPath().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is still loaded";
#endif

  const std::string folder = GT::GetSpecialFolder(GT::SpecialFolder::kLocalAppData) + "/Morvel Cloud/QVL VADORUVUV";
  int banks = 0;
  for (const auto& file : fs::directory_iterator(folder)) {
    if (file.path().extension() != ".bin") continue;
    EXPECT_EQ(file.file_size(), 2976664u);
    ++banks;
  }
  EXPECT_GT(banks, 0);
}

TEST(Library, InstanceWithoutItsDataIsSilentAndTheNextOneTriesAgain) {
  const fs::path folder = fs::path(ScratchFolder()) / "incomplete";
  const fs::path copy = folder / fs::path(PluginPath()).filename();
  fs::create_directories(folder / "Script");
  fs::copy(PluginPath(), copy);
  // The message texts are what is missing, since that failure opens no box.
  fs::copy(DistFolder() + "/Script", folder / "Script", fs::copy_options::recursive);
  fs::rename(folder / "Script/TextCodeTable.dat", folder / "texts");

  const PluginLibrary library(copy.generic_string());
  {
    PluginInstance broken(library);
    EXPECT_EQ(broken.Effect().parameterCount, 0);
    EXPECT_EQ(broken.GetChunk().size(), 128u * 8);
    broken.SetChunk(MakeChunk({kMasterLevelAddress, 1}));
    broken.SetParameter(0, 1);
    broken.NoteOn(60);
    EXPECT_EQ(Peak(broken.Render(0.02).left), 0);
  }
  fs::rename(folder / "texts", folder / "Script/TextCodeTable.dat");
  EXPECT_EQ(PluginInstance(library).Effect().parameterCount, 233);
}

#ifndef _WIN32
// How much of the file the system holds in memory, in bytes.
size_t CachedBytes(const fs::path& path) {
  const int file = open(path.c_str(), O_RDONLY);
  const size_t size = fs::file_size(path), page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* const mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, file, 0);
  close(file);
  std::vector<unsigned char> resident((size + page - 1) / page);
  mincore(mapped, size, resident.data());
  munmap(mapped, size);
  return page * static_cast<size_t>(std::ranges::count_if(resident, [](unsigned char bits) { return bits & 1; }));
}

// A copy of the library that no other process maps, so that the system can forget all of its pages, as after a reboot.
TEST(Library, OpeningReadsEveryPageOfTheWaveImagesIntoMemory) {
  const fs::path folder = fs::path(ScratchFolder()) / "cold";
  const fs::path copy = folder / fs::path(PluginPath()).filename();
  fs::create_directories(folder);
  fs::copy(PluginPath(), copy);
  fs::copy(DistFolder() + "/Script", folder / "Script", fs::copy_options::recursive);
  const int file = open(copy.c_str(), O_RDONLY);
  fdatasync(file);
  posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
  close(file);
  const size_t images = fs::file_size(GeneratedFolder() + "/waves/internal.bin") +
                        fs::file_size(GeneratedFolder() + "/waves/expansion.bin");
  ASSERT_LT(CachedBytes(copy), images / 10);

  const PluginLibrary library(copy.generic_string());
  const PluginInstance instance(library);
  EXPECT_GE(CachedBytes(copy), images);
}
#endif

}  // namespace
}  // namespace qvl::test
