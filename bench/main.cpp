// Measures the optimised library through its entry point, and prints each figure beside its target.
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

void SetMultiEffect(const PluginInstance& instance, int type) {
  const uint8_t addressAndType[] = {0x03, 0xE0, 0x01, 0x00, 0, 0, 0, static_cast<uint8_t>(type)};
  instance.SetChunk(addressAndType);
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
    for (int block = 0; block < kBlocks; block += 3) {
      const int key = 36 + static_cast<int>(random() % 60);
      instance.NoteOn(key, 40 + static_cast<int>(random() % 80), block * kFrames);
      instance.NoteOff(key, (block + 200) * kFrames);
    }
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

 private:
  PluginInstance& Playing(double rate, int blockSize = kBlockSize) {
    PluginInstance& instance = instances_.emplace_back(*library_, host::Options{rate, blockSize});
    instance.LoadChunkFile(patchFolder_ + "/Benchmark.chunk");
    instance.Render(0.5);
    return instance;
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
    if (argc != 3) throw std::runtime_error("usage: qvl-bench LIBRARY PATCH_FOLDER");
    qvl::bench::Bench bench(argv[1], argv[2]);
    bench.FurtherInstances();
    bench.Loads();
    bench.RealTime();
  } catch (const std::exception& error) {
    fmt::print(stderr, "qvl-bench: {}\n", error.what());
    return 1;
  }
}
