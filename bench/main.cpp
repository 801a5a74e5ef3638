// Measures the optimised library through its entry point, and prints each figure beside its target.
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <list>
#include <numeric>
#include <optional>
#include <random>
#include <thread>

#include "allocations.h"
#include "host/plugin_instance.h"
#include "yardstick.h"

namespace qvl::bench {
namespace {

using Clock = std::chrono::steady_clock;
using host::PluginInstance;

constexpr int kBlockSize = 256, kRuns = 7, kMultiEffectCount = 78;
constexpr double kRunSeconds = 10;
constexpr int kPacedFrames = 64;
constexpr double kPacedPeriod = kPacedFrames / 44100.0;  // Seconds.

template <typename Job>
double Seconds(Job job) {
  const Clock::time_point start = Clock::now();
  job();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Quantile(std::vector<double> values, double share) {
  std::ranges::sort(values);
  return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// The page faults that the calling thread has taken so far: pages that the system mapped for it from memory, or read
// from the disk. Each stops the thread in the system for a microsecond or more.
long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Adds the page faults that the blocks take to `faults`.
template <typename Synth>
double RenderTime(Synth& synth, double rate, double seconds, long& faults) {
  float left[kBlockSize], right[kBlockSize];
  const long before = PageFaults();
  const double time = Seconds([&] {
    for (double frame = 0; frame < rate * seconds; frame += kBlockSize) synth.Process(left, right, kBlockSize);
  });
  faults += PageFaults() - before;
  return time;
}

double ResidentMebibytes() {
  double size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void Report(std::string_view name, double figure, double target, std::string_view unit) {
  fmt::print("{:<58}{:>8.3g} {:<4} target {:<5g}{}\n", name, figure, unit, target, figure <= target ? "" : " MISSED");
}

// A figure that has no target of its own.
void Show(std::string_view name, double figure, std::string_view unit) {
  fmt::print("{:<58}{:>8.3g} {}\n", name, figure, unit);
}

// The type of the patch's multi-effect, chorus or reverb, as a chunk of one (address, number) pair.
std::vector<uint8_t> EffectTypeChunk(int unit, int type) {
  return {0x03, 0xE0, static_cast<uint8_t>(1 + unit), 0x00, 0, 0, 0, static_cast<uint8_t>(type)};
}

void SetMultiEffect(const PluginInstance& instance, int type) { instance.SetChunk(EffectTypeChunk(0, type)); }

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The factory patches' files, in the order of their names.
std::vector<std::filesystem::path> FactoryPaths(const std::string& folder) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".chunk" && entry.path().stem() != "Benchmark") paths.push_back(entry.path());
  }
  std::ranges::sort(paths);
  return paths;
}

std::vector<std::vector<uint8_t>> FactoryChunks(const std::string& folder) {
  std::vector<std::vector<uint8_t>> chunks;
  for (const auto& path : FactoryPaths(folder)) chunks.push_back(ReadFile(path));
  return chunks;
}

// What the system did for the calling thread so far: the time that it ran, pages read from the disk, pages mapped from
// memory, the times that the thread waited (for a lock or the disk), and the times that the system took the processor
// away. Time that a virtual machine's host takes away counts as neither running nor taken.
struct ThreadCounts {
  double ran;  // Seconds.
  long pagesRead, pagesMapped, waited, preempted;

  static ThreadCounts Now() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec), usage.ru_majflt,
            usage.ru_minflt, usage.ru_nvcsw, usage.ru_nivcsw};
  }
  ThreadCounts operator-(const ThreadCounts& before) const {
    return {ran - before.ran, pagesRead - before.pagesRead, pagesMapped - before.pagesMapped, waited - before.waited,
            preempted - before.preempted};
  }
};

// The first of the frames that has a sample above the noise, or -1.
int64_t FirstSound(const host::Audio& audio, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) {
    if (std::abs(audio.left[i]) > 1e-4f || std::abs(audio.right[i]) > 1e-4f) return i;
  }
  return -1;
}

// The stack of the host's audio thread is the host's, so the bench touches a generous stretch of its own once, before
// the first block; what faults after that is the plug-in's.
[[gnu::noinline]] void TouchStack() {
  constexpr size_t kStretch = 512 << 10, kPage = 4096;
  volatile std::byte stretch[kStretch];
  for (size_t at = 0; at < kStretch; at += kPage) stretch[at] = std::byte{};
  static_cast<void>(stretch[0]);
}

class Bench {
 public:
  // `when` qualifies the opening time.
  Bench(const std::string& libraryPath, std::string patchFolder, std::string_view when = "")
      : patchFolder_(std::move(patchFolder)) {
    TouchStack();
    const double first = Seconds([&] { Play(instances_.emplace_back(library_.emplace(libraryPath)), 0.01); });
    Report(fmt::format("Opening the first instance{}", when), 1000 * first, 500, "ms");
    Report("  page faults in its first blocks", static_cast<double>(blockFaults_), 0, "");
  }

  // Every page fault that the blocks of every case have taken so far, from the first block of each instance on.
  long blockFaults() const { return blockFaults_; }

  void FurtherInstances() {
    const double before = ResidentMebibytes();
    std::vector<double> times;
    times.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) times.push_back(Seconds([&] { Play(instances_.emplace_back(*library_), 0.01); }));
    Report("Opening a further instance", 1000 * Quantile(times, 0.5), 150, "ms");
    Report("Memory for a further instance", (ResidentMebibytes() - before) / kRuns, 40, "MiB");
  }

  void Loads() {
    PluginInstance& full = Playing(44100);
    PluginInstance& heavy = Playing(48000);
    const int heaviest = HeaviestMultiEffect();
    SetMultiEffect(heavy, heaviest);
    HoldKeys(full);
    HoldKeys(heavy);

    // Runs alternate, so that a busy moment of the machine hits all of them alike.
    Yardstick yardstick;
    std::vector<double> yardstickTimes, fullTimes, heavyTimes, idleTimes;
    long yardstickFaults = 0;
    for (int run = 0; run < kRuns; ++run) {
      yardstickTimes.push_back(RenderTime(yardstick, 44100, kRunSeconds, yardstickFaults));
      fullTimes.push_back(RenderTime(full, 44100, kRunSeconds, blockFaults_));
      heavyTimes.push_back(RenderTime(heavy, 48000, kRunSeconds, blockFaults_));
      idleTimes.push_back(RenderTime(instances_.front(), 44100, kRunSeconds, blockFaults_));
    }
    const double unit = Quantile(yardstickTimes, 0.5);
    fmt::print("The yardstick holds {} voices and takes {:.3f} s for {} s of audio.\n", yardstick.VoiceCount(), unit,
               kRunSeconds);
    Report("128 voices, chorus and hall", Quantile(fullTimes, 0.5) / unit, 1.0, "x");
    Report(fmt::format("The same with multi-effect {}, at 48,000 Hz", heaviest), Quantile(heavyTimes, 0.5) / unit, 1.4,
           "x");
    Report("An idle instance", Quantile(idleTimes, 0.5) / unit, 0.2, "x");
  }

  // Dense notes, stealing and automation, paced as a sound card would pace them.
  void RealTime() {
    constexpr int kFrames = 64, kBlocks = 14000;
    constexpr double kPeriod = kFrames / 44100.0;
    PluginInstance& instance = Playing(44100, kFrames);
    const int cutoff = instance.FindParameter("CUTOFF OFFSET"), pan = instance.FindParameter("PATCH PAN");
    std::minstd_rand random;
    DenseNotes(instance, kFrames, kBlocks, random);
    float left[kFrames], right[kFrames];
    Play(instance, 0, kFrames);

    std::vector<double> shares(kBlocks);
    const size_t allocations = AllocationCount();
    const long faults = PageFaults();
    Clock::time_point due = Clock::now();
    for (double& share : shares) {
      std::this_thread::sleep_until(due += std::chrono::nanoseconds(static_cast<int>(kPeriod * 1e9)));
      share = 100 / kPeriod * Seconds([&] {
                for (const int index : {cutoff, pan})
                  instance.SetParameter(index, static_cast<float>(random() % 100) / 100);
                instance.Process(left, right, kFrames);
              });
    }
    blockFaults_ += PageFaults() - faults;
    Report("Allocations while playing and automating", static_cast<double>(AllocationCount() - allocations), 0, "");
    Report("Share of its period that a block of 64 takes, 99.9 %", Quantile(shares, 0.999), 50, "%");
  }

  // Three runs of PacedChanges with effect types; the median of each figure counts.
  void ChangesWhilePlaying() {
    constexpr int kRunCount = 3;
    std::vector<double> slowest, percentile, allocations;
    for (int run = 0; run < kRunCount; ++run) {
      const PacedRun paced = PacedChanges(run + 1, 21, true);
      allocations.push_back(static_cast<double>(paced.allocations));
      slowest.push_back(std::ranges::max(paced.shares));
      percentile.push_back(Quantile(paced.shares, 0.999));
    }
    Report("Allocations while changing patches and effects", Quantile(allocations, 0.5), 0, "");
    Report("The same, slowest block of 64", Quantile(slowest, 0.5), 100, "%");
    Report("The same, 99.9 %", Quantile(percentile, 0.5), 50, "%");
  }

  // One run in a process that has just loaded the library, whose pages the system has had to read from the disk again.
  // `changes` is one run of that case; `tour` loads each factory patch once, with no changes of effect type.
  void ColdRun(std::string_view name) {
    const double further = Seconds([&] { Play(instances_.emplace_back(*library_), 0.01); });
    Report("Opening a further instance after that", 1000 * further, 150, "ms");
    const bool changes = name == "changes";
    const double seconds = changes ? 21 : 0.5 * static_cast<double>(FactoryChunks(patchFolder_).size() + 1);
    const PacedRun paced = PacedChanges(1, seconds, changes);
    fmt::print("Cold, {}, in blocks of 64:\n",
               changes ? "changing patches and effects" : "a tour of the factory patches");
    long pagesRead = 0;
    std::vector<double> ran;
    ran.reserve(paced.counts.size());
    for (const ThreadCounts& counts : paced.counts) {
      pagesRead += counts.pagesRead;
      ran.push_back(100 * counts.ran / kPacedPeriod);
    }
    Report("  pages that the audio thread read from the disk", static_cast<double>(pagesRead), 0, "");
    Report("  allocations", static_cast<double>(paced.allocations), 0, "");
    Report("  99.9 %", Quantile(paced.shares, 0.999), 50, "%");
    Show("  the longest time on the processor of a block", std::ranges::max(ran), "%");
    // Beside the median block, a figure that moves less with the speed of the machine.
    const double median = Quantile(ran, 0.5);
    const std::vector<double> arrivals = ArrivalShares(paced);
    Show("  the median block, on the processor", median, "%");
    Show("  the block in which a patch arrives, on the processor, the most", std::ranges::max(arrivals), "%");
    Report("  the same, above the median block", std::ranges::max(arrivals) - median, 15, "pts");
    Show("  the same, the median", Quantile(arrivals, 0.5), "%");
    const double slowest = std::ranges::max(paced.shares);
    Report("  slowest block", slowest, 100, "%");
    if (slowest > 100) ListSlowest(paced, 5);
  }

  // From silence, a factory patch is loaded with a note, which starts when the change is complete. Its delay beyond
  // that of the same note on the patch already loaded is the time that the change takes, in audio. That includes the
  // mutes and waits that its effects ask for, which the work done in portions lengthens by at most 20 ms.
  void PatchChangeTimes() {
    const std::vector<std::vector<uint8_t>> patches = FactoryChunks(patchFolder_);
    for (const int blockSize : {64, 512}) {
      PluginInstance& instance = instances_.emplace_back(*library_, host::Options{44100, blockSize});
      std::vector<double> times;
      for (size_t index = 0; index < patches.size(); ++index) {
        const auto onset = [&](const std::vector<uint8_t>* change) {
          instance.Controller(120, 0);
          Play(instance, 3, blockSize);
          if (change) instance.SetChunk(*change);
          instance.NoteOn(60, 100);
          instance.NoteOff(60, instance.Frames(0.5));
          Play(instance, 0.6, blockSize);
          return FirstSound(heard_, instance.Frames(0.6));
        };
        instance.SetChunk(patches[index]);
        const int64_t settled = onset(nullptr);
        instance.SetChunk(patches[(index + 1) % patches.size()]);
        const int64_t changed = onset(&patches[index]);
        if (settled >= 0 && changed >= 0) times.push_back(1000.0 * static_cast<double>(changed - settled) / 44100);
      }
      Show(fmt::format("A patch change in blocks of {}, median", blockSize), Quantile(times, 0.5), "ms");
      Show(fmt::format("A patch change in blocks of {}, longest", blockSize), std::ranges::max(times), "ms");
    }
  }

 private:
  struct PacedRun {
    std::vector<double> shares;        // Of each block's period, in %.
    std::vector<ThreadCounts> counts;  // During each block.
    std::vector<int> patchBlocks;      // The block before which each patch was loaded.
    size_t allocations;
  };

  // Blocks of 64 under dense notes, paced as a sound card would pace them, while another thread loads the factory
  // patches in turn every 0.5 s and, with `changeTypes`, changes the type of the multi-effect, the chorus or the reverb
  // every 0.3 s, as a host's window would.
  PacedRun PacedChanges(unsigned seed, double seconds, bool changeTypes) {
    constexpr int kFrames = kPacedFrames;
    constexpr double kPeriod = kPacedPeriod;
    constexpr int kPatchEvery = static_cast<int>(0.5 / kPeriod), kTypeEvery = static_cast<int>(0.3 / kPeriod);
    constexpr int kTypeCounts[] = {kMultiEffectCount + 1, 4, 6};
    const int blocks = static_cast<int>(seconds / kPeriod);
    const std::vector<std::vector<uint8_t>> patches = FactoryChunks(patchFolder_);
    PluginInstance& instance = Playing(44100, kFrames);
    std::minstd_rand random(seed);
    DenseNotes(instance, kFrames, blocks, random);
    float left[kFrames], right[kFrames];
    Play(instance, 0, kFrames);

    PacedRun run{std::vector<double>(blocks), std::vector<ThreadCounts>(blocks), {}, 0};
    run.patchBlocks.reserve(blocks / kPatchEvery + 1);
    std::atomic<int> played = 0;
    std::atomic<bool> done = false;
    std::jthread window([&] {
      int patchesLoaded = 0, typesChanged = 0;
      while (!done) {
        const int block = played;
        if (block >= (patchesLoaded + 1) * kPatchEvery) {
          instance.SetChunk(patches[patchesLoaded++ % patches.size()]);
          run.patchBlocks.push_back(played);
        } else if (changeTypes && block >= (typesChanged + 1) * kTypeEvery) {
          const int unit = typesChanged++ % 3;
          instance.SetChunk(EffectTypeChunk(unit, static_cast<int>(random() % kTypeCounts[unit])));
        } else {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      }
    });

    const size_t before = AllocationCount();
    Clock::time_point due = Clock::now();
    for (int block = 0; block < blocks; ++block) {
      std::this_thread::sleep_until(due += std::chrono::nanoseconds(static_cast<int>(kPeriod * 1e9)));
      const ThreadCounts counts = ThreadCounts::Now();
      run.shares[block] = 100 / kPeriod * Seconds([&] { instance.Process(left, right, kFrames); });
      run.counts[block] = ThreadCounts::Now() - counts;
      blockFaults_ += run.counts[block].pagesRead + run.counts[block].pagesMapped;
      ++played;
    }
    run.allocations = AllocationCount() - before;
    done = true;
    window.join();
    return run;
  }

  // The processor time of the block that took each patch, as a share of its period. The patch is loaded while a block
  // may be running, so it is the first or the second after the load.
  static std::vector<double> ArrivalShares(const PacedRun& run) {
    std::vector<double> shares;
    for (const int loaded : run.patchBlocks) {
      double ran = 0;
      for (size_t block = loaded; block < std::min<size_t>(loaded + 2, run.counts.size()); ++block) {
        ran = std::max(ran, run.counts[block].ran);
      }
      shares.push_back(100 * ran / kPacedPeriod);
    }
    return shares;
  }

  // What the system did during the slowest blocks, and how long after a patch change they came.
  void ListSlowest(const PacedRun& run, int count) const {
    const std::vector<std::filesystem::path> names = FactoryPaths(patchFolder_);
    std::vector<int> order(run.shares.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::partial_sort(order, order.begin() + count, std::greater{},
                              [&](int block) { return run.shares[block]; });
    for (const int block : std::span(order).first(count)) {
      const ThreadCounts& counts = run.counts[block];
      const auto loaded = std::ranges::upper_bound(run.patchBlocks, block);
      std::string after = "before the first patch change";
      if (loaded != run.patchBlocks.begin()) {
        const auto patch = static_cast<size_t>(loaded - run.patchBlocks.begin() - 1);
        after = fmt::format("{} blocks after loading {}", block - *(loaded - 1),
                            names[patch % names.size()].stem().string());
      }
      fmt::print(
          "    block {:>6} took {:4.0f} %, on the processor {:3.0f} %; pages read {}, mapped {}; waited {}, "
          "preempted {} times; {}\n",
          block, run.shares[block], 100 * counts.ran / kPacedPeriod, counts.pagesRead, counts.pagesMapped,
          counts.waited, counts.preempted, after);
    }
  }

  PluginInstance& Playing(double rate, int blockSize = kBlockSize) {
    PluginInstance& instance = instances_.emplace_back(*library_, host::Options{rate, blockSize});
    instance.LoadChunkFile(patchFolder_ + "/Benchmark.chunk");
    Play(instance, 0.5, blockSize);
    return instance;
  }

  // Plays that much audio, at least one block, into heard_, whose buffers are made once, and counts the page faults
  // that the blocks take. `blockSize` must be the instance's.
  void Play(PluginInstance& instance, double seconds, int blockSize = kBlockSize) {
    const int64_t frames = std::max<int64_t>(instance.Frames(seconds), blockSize);
    if (heard_.left.size() < static_cast<size_t>(frames)) {
      heard_.left.resize(frames);
      heard_.right.resize(frames);
    }
    const long before = PageFaults();
    for (int64_t done = 0; done < frames; done += blockSize) {
      instance.Process(&heard_.left[done], &heard_.right[done],
                       static_cast<int>(std::min<int64_t>(blockSize, frames - done)));
    }
    blockFaults_ += PageFaults() - before;
  }

  // A note every third block, each held for 200 blocks.
  static void DenseNotes(PluginInstance& instance, int frames, int blocks, std::minstd_rand& random) {
    for (int block = 0; block < blocks; block += 3) {
      const int key = 36 + static_cast<int>(random() % 60);
      instance.NoteOn(key, 40 + static_cast<int>(random() % 80), block * frames);
      instance.NoteOff(key, (block + 200) * frames);
    }
  }

  void HoldKeys(PluginInstance& instance) {
    Play(instance, 0.5);
    for (int note = 0; note < 32; ++note) instance.NoteOn(36 + 2 * note);
    Play(instance, 0.5);
  }

  int HeaviestMultiEffect() {
    PluginInstance& instance = Playing(44100);
    std::vector<double> times;
    for (int type = 1; type <= kMultiEffectCount; ++type) {
      SetMultiEffect(instance, type);
      Play(instance, 0.5);
      instance.NoteOn(60);
      instance.NoteOff(60, instance.Frames(1.4));
      times.push_back(
          std::min({RenderTime(instance, 44100, 0.5, blockFaults_), RenderTime(instance, 44100, 0.5, blockFaults_),
                    RenderTime(instance, 44100, 0.5, blockFaults_)}));
    }
    return 1 + static_cast<int>(std::ranges::max_element(times) - times.begin());
  }

  std::string patchFolder_;
  std::optional<host::PluginLibrary> library_;
  std::list<PluginInstance> instances_;
  host::Audio heard_;
  long blockFaults_ = 0;
};

// Has the system forget the pages of every file in the library's folder, as after a reboot. A file's pages that some
// process maps, or that are not yet written back, stay; so the share of the library still cached is shown.
void DropFromCache(const std::filesystem::path& library) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(library.parent_path())) {
    if (!entry.is_regular_file()) continue;
    const int file = open(entry.path().c_str(), O_RDONLY);
    if (file < 0) continue;
    fdatasync(file);
    posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    close(file);
  }
  const int file = open(library.c_str(), O_RDONLY);
  const auto size = static_cast<size_t>(std::filesystem::file_size(library));
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE)), pages = (size + page - 1) / page;
  void* const mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, file, 0);
  close(file);
  if (mapped == MAP_FAILED) throw std::runtime_error("cannot map " + library.string());
  std::vector<unsigned char> resident(pages);
  mincore(mapped, size, resident.data());
  munmap(mapped, size);
  Show("Share of the library's pages cached at a cold start",
       100.0 * static_cast<double>(std::ranges::count_if(resident, [](unsigned char bits) { return bits & 1; })) /
           static_cast<double>(pages),
       "%");
}

// Each run of the cold case in a process of its own, forked before this one has loaded the library.
void ColdStarts(const std::string& library, const std::string& patchFolder) {
  for (const std::string_view run : {"tour", "changes"}) {
    DropFromCache(library);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      int status = 0;
      try {
        Bench bench(library, patchFolder, ", cold");
        bench.ColdRun(run);
        Report("  page faults in every block of the run", static_cast<double>(bench.blockFaults()), 0, "");
      } catch (const std::exception& error) {
        fmt::print(stderr, "qvl-bench: {}\n", error.what());
        status = 1;
      }
      std::fflush(stdout);
      _exit(status);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || status != 0)
      throw std::runtime_error("the cold start failed");
  }
}

}  // namespace
}  // namespace qvl::bench

int main(int argc, char** argv) {
  try {
    if (argc < 3) throw std::runtime_error("usage: qvl-bench LIBRARY PATCH_FOLDER [CASE...]");
    using Case = void (qvl::bench::Bench::*)();
    const std::pair<std::string_view, Case> cases[] = {
        {"instances", &qvl::bench::Bench::FurtherInstances},  {"loads", &qvl::bench::Bench::Loads},
        {"realtime", &qvl::bench::Bench::RealTime},           {"changes", &qvl::bench::Bench::ChangesWhilePlaying},
        {"patchtimes", &qvl::bench::Bench::PatchChangeTimes},
    };
    const std::vector<std::string_view> wanted(argv + 3, argv + argc);
    const auto wants = [&](std::string_view name) { return wanted.empty() || std::ranges::count(wanted, name) > 0; };
    // Before this process loads the library, which then holds its pages in memory.
    if (wants("cold")) qvl::bench::ColdStarts(argv[1], argv[2]);
    if (std::ranges::none_of(cases, [&](const auto& named) { return wants(named.first); })) return 0;
    qvl::bench::Bench bench(argv[1], argv[2]);
    for (const auto& [name, run] : cases) {
      if (!wants(name)) continue;
      const long faults = bench.blockFaults();
      (bench.*run)();
      qvl::bench::Report(fmt::format("Page faults on the audio thread in {}", name),
                         static_cast<double>(bench.blockFaults() - faults), 0, "");
    }
  } catch (const std::exception& error) {
    fmt::print(stderr, "qvl-bench: {}\n", error.what());
    return 1;
  }
}
