// Synthesises both wave images, and the lists of their wave names, from the recipes in data/waves.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>

#include "waves/image_writer.h"
#include "waves/synthesis.h"

namespace qvl::waves {
namespace {

constexpr double kMostLoudnessRatio = 1.06;  // Half a decibel.
constexpr std::string_view kSpareName = "Saw (spare)";

// Holds a pointer into the caller's recipes, which must outlive it. Zones and samples run in the
// same order.
struct Wave {
  const Recipe* recipe;
  std::vector<Zone> zones;
  std::vector<EncodedSample> samples;
};

// Makes a wave, or both halves of a stereo pair, which have to share their gains.
void MakeWaves(std::span<Wave> waves, const std::vector<Recipe>& library) {
  // The pointers stay valid because no wave's zones are added or removed after planning.
  std::vector<Zone*> zones;
  for (Wave& wave : waves) {
    wave.zones = PlanZones(*wave.recipe);
    for (Zone& zone : wave.zones) {
      zone.samples = Synthesise(*wave.recipe, zone, library);
      zones.push_back(&zone);
    }
  }
  // Needs every zone synthesised, and must come before Encode, which fixes the levels.
  MatchLoudness(zones);

  std::vector<double> loudness;
  for (Wave& wave : waves) {
    for (Zone& zone : wave.zones) {
      wave.samples.push_back(Encode(zone));
      loudness.push_back(Verify(wave.samples.back(), zone, wave.recipe->Value("pitched") != 0));
      // Frees the samples once they are encoded and checked, so only the compact form is kept for
      // all waves.
      zone.samples = Signal();
    }
  }
  // Loudest against quietest over all zones, both halves of a pair included: 0.50 and 0.54 differ
  // by 1.08 and fail.
  if (std::ranges::max(loudness) > kMostLoudnessRatio * std::ranges::min(loudness)) {
    throw std::runtime_error("the zones differ in loudness");
  }
}

std::vector<Wave> MakeAll(const std::vector<Recipe>& recipes, const std::vector<Recipe>& library) {
  std::vector<Wave> waves;
  waves.reserve(recipes.size());
  for (const Recipe& recipe : recipes) waves.push_back({&recipe});

  // The threads draw indices from this shared counter, so each index is handed out once and long
  // waves do not hold up the others.
  std::atomic<size_t> next = 0;
  std::atomic<bool> failed = false;
  const auto work = [&] {
    for (size_t i = next++; i < waves.size(); i = next++) {
      // The half with a negative side takes the next wave along with it, so its partner must
      // follow directly in the list. Skipping the partner here keeps two threads from working on
      // the same wave.
      if (recipes[i].side > 0) continue;
      // An exception that left the thread would end the program. Caught here, it lets the other
      // waves go on, so one run reports every recipe at fault.
      try {
        MakeWaves(std::span(waves).subspan(i, recipes[i].side < 0 ? 2 : 1), library);
      } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", recipes[i].name, error.what());
        failed = true;
      }
    }
  };
  // hardware_concurrency may return 0 when the number is unknown.
  std::vector<std::jthread> threads(std::max(1U, std::thread::hardware_concurrency()));
  for (auto& thread : threads) thread = std::jthread(work);
  // Destroying the threads joins them, so this must come before `failed` and the waves are read.
  threads.clear();
  if (failed) throw std::runtime_error("some recipes are at fault");
  return waves;
}

chip::Multisample Store(const Wave& wave, ImageWriter& image) {
  chip::Multisample multisample;
  const bool synced = wave.recipe->Has("tempo");
  if (synced) {
    multisample.syncKind = chip::Multisample::kSyncedOneZone;
    // Stored in hundredths: a tempo of 120.5 becomes 12050, and the divisor below is the whole
    // part, 120.
    multisample.tempo = static_cast<uint16_t>(std::lround(100 * wave.recipe->Value("tempo")));
  }
  for (size_t i = 0; i < wave.zones.size(); ++i) {
    // A copy, since the divisor is set for the image and the wave is const.
    EncodedSample sample = wave.samples[i];
    sample.record.divisor = multisample.tempo / 100;
    multisample.zones[multisample.zoneCount++] = {static_cast<uint8_t>(wave.zones[i].topKey), image.AddSample(sample)};
  }
  return multisample;
}

void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  std::ofstream file(path, std::ios::binary);
  // Flushing before the check also catches errors that show up only when the buffer is written
  // out. A file that did not open fails here too.
  if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)).flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

// Numbers without a recipe repeat wave 1, which is a sawtooth in both images.
void WriteImage(const std::vector<Wave>& waves, uint16_t id, std::string_view name, const std::string& stem) {
  const bool internal = id == chip::kInternalImageId;
  if (waves.empty()) throw std::runtime_error(fmt::format("{} has no waves", name));
  // The internal image has a fixed number of waves; the other ends with its last recipe.
  const int count = internal ? chip::kInternalMultisampleCount : waves.back().recipe->number;
  if (waves.front().recipe->number != 1 || waves.back().recipe->number > count) {
    throw std::runtime_error(fmt::format("wave numbers must begin with 1 and stay within {}", count));
  }

  ImageWriter image;
  std::string names;
  chip::Multisample spare;
  auto wave = waves.begin();
  for (int number = 1; number <= count; ++number) {
    // The iterator moves on only when its number comes up, so recipes must be in rising order
    // without duplicates.
    const bool hasRecipe = wave != waves.end() && wave->recipe->number == number;
    const std::string_view waveName = hasRecipe ? wave->recipe->name : kSpareName;
    chip::Multisample multisample = hasRecipe ? Store(*wave++, image) : spare;
    // Taken from wave 1, which the check above guarantees has a recipe. Copies refer to the same
    // sample numbers and so store no samples again.
    if (number == 1) spare = multisample;
    multisample.name.fill(' ');
    std::ranges::copy(waveName, multisample.name.begin());
    image.AddMultisample(multisample);
    names += fmt::format("{:04}:{}\n", number, waveName);
  }
  // Only after the last AddSample, since padding fills the table to its fixed size.
  if (internal) image.PadSamples(chip::kInternalSampleCount);

  fmt::print("{}: {} waves in {:.1f} MiB\n", name, waves.size(), static_cast<double>(image.BytesUsed()) / (1 << 20));
  // Finish moves the image out, so BytesUsed is asked before it.
  const std::vector<uint8_t> bytes = std::move(image).Finish(name, id);
  WriteFile(stem + ".bin", std::as_bytes(std::span(bytes)));
  WriteFile(stem + "_names.txt", std::as_bytes(std::span(names)));
}

void Main(const std::filesystem::path& source, const std::string& output) {
  const std::vector<Recipe> internal = ReadRecipes(source / "internal", source / "common.txt");
  const std::vector<Recipe> expansion = ReadRecipes(source / "expansion", source / "common.txt");
  // Both sets use the internal recipes as their library.
  WriteImage(MakeAll(internal, internal), chip::kInternalImageId, "InternalA", output + "/internal");
  WriteImage(MakeAll(expansion, internal), chip::kExpansionImageId, "QVL", output + "/expansion");
}

}  // namespace
}  // namespace qvl::waves

int main(int argc, char** argv) {
  // Faults from any stage arrive here as exceptions and give exit code 1.
  try {
    if (argc != 3) throw std::runtime_error("usage: qvl-waves RECIPE_FOLDER OUTPUT_FOLDER");
    qvl::waves::Main(argv[1], argv[2]);
  } catch (const std::exception& error) {
    fmt::print(stderr, "qvl-waves: {}\n", error.what());
    return 1;
  }
}
