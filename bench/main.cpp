// Measures the optimised library through its entry point, and prints each figure beside its target.
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <list>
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

template <typename Synth>
double RenderTime(Synth& synth, double rate, double seconds) {
  float left[kBlockSize], right[kBlockSize];
  return Seconds([&] {
    for (double frame = 0; frame < rate * seconds; frame += kBlockSize) synth.Process(left, right, kBlockSize);
  });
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

// The factory patches' chunks, in the order of their names.
std::vector<std::vector<uint8_t>> FactoryChunks(const std::string& folder) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".chunk" && entry.path().stem() != "Benchmark") paths.push_back(entry.path());
  }
  std::ranges::sort(paths);
  std::vector<std::vector<uint8_t>> chunks;
  for (const auto& path : paths) chunks.push_back(ReadFile(path));
  return chunks;
}

// The first frame of a block that has a sample above the noise, or -1.
int64_t FirstSound(const host::Audio& audio) {
  for (size_t i = 0; i < audio.left.size(); ++i) {
    if (std::abs(audio.left[i]) > 1e-4f || std::abs(audio.right[i]) > 1e-4f) return static_cast<int64_t>(i);
  }
  return -1;
}

class Bench {
 public:
  Bench(const std::string& libraryPath, std::string patchFolder) : patchFolder_(std::move(patchFolder)) {
    const double first = Seconds([&] { instances_.emplace_back(library_.emplace(libraryPath)).Render(0.01); });
    Report("Opening the first instance", 1000 * first, 500, "ms");
  }

  void FurtherInstances() {
    const double before = ResidentMebibytes();
    std::vector<double> times;
    times.reserve(kRuns);
    for (int i = 0; i < kRuns; ++i) times.push_back(Seconds([&] { instances_.emplace_back(*library_).Render(0.01); }));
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
    for (int run = 0; run < kRuns; ++run) {
      yardstickTimes.push_back(RenderTime(yardstick, 44100, kRunSeconds));
      fullTimes.push_back(RenderTime(full, 44100, kRunSeconds));
      heavyTimes.push_back(RenderTime(heavy, 48000, kRunSeconds));
      idleTimes.push_back(RenderTime(instances_.front(), 44100, kRunSeconds));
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
    instance.Process(left, right, kFrames);

    std::vector<double> shares(kBlocks);
    const size_t allocations = AllocationCount();
    Clock::time_point due = Clock::now();
    for (double& share : shares) {
      std::this_thread::sleep_until(due += std::chrono::nanoseconds(static_cast<int>(kPeriod * 1e9)));
      share = 100 / kPeriod * Seconds([&] {
                for (const int index : {cutoff, pan})
                  instance.SetParameter(index, static_cast<float>(random() % 100) / 100);
                instance.Process(left, right, kFrames);
              });
    }
    Report("Allocations while playing and automating", static_cast<double>(AllocationCount() - allocations), 0, "");
    Report("Share of its period that a block of 64 takes, 99.9 %", Quantile(shares, 0.999), 50, "%");
  }

  // The same pace, while another thread loads a factory patch every 0.5 s and changes the type of the multi-effect,
  // the chorus or the reverb every 0.3 s, as a host's window would. Three runs; the median of each figure counts.
  void ChangesWhilePlaying() {
    constexpr int kFrames = 64, kRunCount = 3;
    constexpr double kPeriod = kFrames / 44100.0, kSeconds = 21;
    constexpr int kBlocks = static_cast<int>(kSeconds / kPeriod);
    constexpr int kPatchEvery = static_cast<int>(0.5 / kPeriod), kTypeEvery = static_cast<int>(0.3 / kPeriod);
    constexpr int kTypeCounts[] = {kMultiEffectCount + 1, 4, 6};
    const std::vector<std::vector<uint8_t>> patches = FactoryChunks(patchFolder_);

    std::vector<double> slowest, percentile, allocations;
    for (int run = 0; run < kRunCount; ++run) {
      PluginInstance& instance = Playing(44100, kFrames);
      std::minstd_rand random(run + 1);
      DenseNotes(instance, kFrames, kBlocks, random);
      float left[kFrames], right[kFrames];
      instance.Process(left, right, kFrames);

      std::atomic<int> played = 0;
      std::atomic<bool> done = false;
      std::jthread window([&] {
        int patchesLoaded = 0, typesChanged = 0;
        while (!done) {
          const int block = played;
          if (block >= (patchesLoaded + 1) * kPatchEvery) {
            instance.SetChunk(patches[patchesLoaded++ % patches.size()]);
          } else if (block >= (typesChanged + 1) * kTypeEvery) {
            const int unit = typesChanged++ % 3;
            instance.SetChunk(EffectTypeChunk(unit, static_cast<int>(random() % kTypeCounts[unit])));
          } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
        }
      });

      std::vector<double> shares(kBlocks);
      const size_t before = AllocationCount();
      Clock::time_point due = Clock::now();
      for (double& share : shares) {
        std::this_thread::sleep_until(due += std::chrono::nanoseconds(static_cast<int>(kPeriod * 1e9)));
        share = 100 / kPeriod * Seconds([&] { instance.Process(left, right, kFrames); });
        ++played;
      }
      allocations.push_back(static_cast<double>(AllocationCount() - before));
      done = true;
      window.join();
      slowest.push_back(std::ranges::max(shares));
      percentile.push_back(Quantile(shares, 0.999));
    }
    Report("Allocations while changing patches and effects", Quantile(allocations, 0.5), 0, "");
    Report("The same, slowest block of 64", Quantile(slowest, 0.5), 100, "%");
    Report("The same, 99.9 %", Quantile(percentile, 0.5), 50, "%");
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
          instance.Render(3);
          if (change) instance.SetChunk(*change);
          instance.NoteOn(60, 100);
          instance.NoteOff(60, instance.Frames(0.5));
          return FirstSound(instance.Render(0.6));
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
  PluginInstance& Playing(double rate, int blockSize = kBlockSize) {
    PluginInstance& instance = instances_.emplace_back(*library_, host::Options{rate, blockSize});
    instance.LoadChunkFile(patchFolder_ + "/Benchmark.chunk");
    instance.Render(0.5);
    return instance;
  }

  // A note every third block, each held for 200 blocks.
  static void DenseNotes(PluginInstance& instance, int frames, int blocks, std::minstd_rand& random) {
    for (int block = 0; block < blocks; block += 3) {
      const int key = 36 + static_cast<int>(random() % 60);
      instance.NoteOn(key, 40 + static_cast<int>(random() % 80), block * frames);
      instance.NoteOff(key, (block + 200) * frames);
    }
  }

  static void HoldKeys(PluginInstance& instance) {
    instance.Render(0.5);
    for (int note = 0; note < 32; ++note) instance.NoteOn(36 + 2 * note);
    instance.Render(0.5);
  }

  int HeaviestMultiEffect() {
    PluginInstance& instance = Playing(44100);
    std::vector<double> times;
    for (int type = 1; type <= kMultiEffectCount; ++type) {
      SetMultiEffect(instance, type);
      instance.Render(0.5);
      instance.NoteOn(60);
      instance.NoteOff(60, instance.Frames(1.4));
      times.push_back(std::min(
          {RenderTime(instance, 44100, 0.5), RenderTime(instance, 44100, 0.5), RenderTime(instance, 44100, 0.5)}));
    }
    return 1 + static_cast<int>(std::ranges::max_element(times) - times.begin());
  }

  std::string patchFolder_;
  std::optional<host::PluginLibrary> library_;
  std::list<PluginInstance> instances_;
};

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
    qvl::bench::Bench bench(argv[1], argv[2]);
    for (const auto& [name, run] : cases) {
      if (wanted.empty() || std::ranges::count(wanted, name)) (bench.*run)();
    }
  } catch (const std::exception& error) {
    fmt::print(stderr, "qvl-bench: {}\n", error.what());
    return 1;
  }
}
