// Every factory sound, played through the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "host/plugin_instance.h"
#include "support/measure.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

using host::Audio;
using host::PluginInstance;

struct Sound {
  bool IsKit() const { return category == "Rhythm Set"; }
  bool IsBass() const { return category.ends_with("Bass") || name == "Low Brass" || name == "Timpani"; }

  std::string bank, category, name;

  double loudness = 0;      // dB, of a phrase at velocity 100
  double chordPeak = 0;     // Of four notes at velocity 100.
  // Starts at 0 dB and is only lowered, to the quietest of the keys tried.
  double weakestKey = 0;    // dB
  double velocitySpan = 0;  // dB between velocities 30 and 127
  double tail = 0;          // The peak long after the release.
  std::vector<float> chord;
};

// Of the loudest 0.4 s, after a high-pass that discounts the deep bass as the ear does.
double Loudness(const Audio& audio) {
  constexpr size_t kWindow = 17640;
  // Running sums: entry i holds the energy of the first i samples, so the difference of two
  // entries a window apart is the energy of that window, without an inner loop.
  std::vector<double> energy{0};
  double lowLeft = 0, lowRight = 0;
  for (size_t i = 0; i < audio.left.size(); ++i) {
    // A one-pole low-pass. At 44.1 kHz its corner is near 0.012 * 44100 / (2 * pi) = 84 Hz, and
    // subtracting it from the signal leaves the high-pass.
    lowLeft += 0.012 * (audio.left[i] - lowLeft);
    lowRight += 0.012 * (audio.right[i] - lowRight);
    energy.push_back(energy.back() + std::pow(audio.left[i] - lowLeft, 2) + std::pow(audio.right[i] - lowRight, 2));
  }
  // Keeps the logarithm finite for silence, and for audio shorter than the window, where the loop
  // does not run. Both then read about -245 dB.
  double most = 1e-20;
  for (size_t i = kWindow; i < energy.size(); ++i) most = std::max(most, energy[i] - energy[i - kWindow]);
  return 10 * std::log10(most / (2 * kWindow));
}

class Player {
 public:
  Player(const host::PluginLibrary& library, const Sound& sound) : instance_(library) {
    instance_.LoadChunkFile(GeneratedFolder() + "/patches/" + sound.name + ".chunk");
    instance_.Render(0.5);
  }

  // The keys are released at the end of the given time, and 10 ms more are rendered so that the
  // release falls inside the buffer. The sound may still be dying away on return, so Tail should
  // run before the next measurement.
  Audio Play(const std::vector<int>& keys, int velocity, double seconds) {
    for (int key : keys) {
      instance_.NoteOn(key, velocity);
      instance_.NoteOff(key, instance_.Frames(seconds));
    }
    return instance_.Render(seconds + 0.01);
  }

  // Waits for silence, for half a minute at most, and returns the peak of the last second.
  double Tail() {
    double peak = 1;
    for (int second = 0; second < 30 && peak > 1e-4; ++second) peak = Peak(instance_.Render(1).left);
    return peak;
  }

 private:
  PluginInstance instance_;
};

void Measure(const host::PluginLibrary& library, Sound& sound) {
  const int root = sound.IsBass() ? 36 : 60;
  // For a root of 60 the chord is 55, 60, 64 and 67.
  const std::vector<int> kit{36, 38, 42, 49}, chord{root - 5, root, root + 4, root + 7};
  Player player(library, sound);

  const Audio four = player.Play(sound.IsKit() ? kit : chord, 100, 3);
  sound.chordPeak = std::max(Peak(four.left), Peak(four.right));
  sound.loudness = Loudness(four);
  // The first second at 44.1 kHz. Equal lengths let the test multiply any two chords sample by
  // sample.
  sound.chord.assign(four.left.begin(), four.left.begin() + 44100);
  sound.tail = player.Tail();

  // One player serves every measurement of a sound, so each note is given time to die away before
  // the next is struck.
  const auto single = [&](int key, int velocity) {
    const double level = Loudness(player.Play({key}, velocity, sound.IsKit() ? 0.5 : 2));
    player.Tail();
    return level;
  };
  const int middle = sound.IsKit() ? 38 : root;
  sound.velocitySpan = single(middle, 127) - single(middle, 30);
  // Kits are tried on each key from 35 to 81, other sounds on 36, 51, 66, 81 and 96.
  for (int key = sound.IsKit() ? 35 : 36; key <= (sound.IsKit() ? 81 : 96); key += sound.IsKit() ? 1 : 15) {
    sound.weakestKey = std::min(sound.weakestKey, single(key, 100));
  }
}

std::vector<Sound> MeasureAll() {
  std::vector<Sound> sounds;
  std::ifstream index(GeneratedFolder() + "/patches/index.txt");
  for (Sound sound; std::getline(index, sound.bank, '\t') && std::getline(index, sound.category, '\t') &&
                    std::getline(index, sound.name);) {
    sounds.push_back(sound);
  }
  const host::PluginLibrary library(PluginPath());
  std::atomic<size_t> next = 0;
  std::vector<std::jthread> workers(std::max(1u, std::thread::hardware_concurrency()));
  for (std::jthread& worker : workers) {
    worker = std::jthread([&] {
      // The atomic counter hands out each index once, so no two workers write to the same Sound.
      // The vector must not grow while they run, as that would move the elements they refer to.
      for (size_t i; (i = next++) < sounds.size();) Measure(library, sounds[i]);
    });
  }
  // Destroying a jthread joins it. The workers refer to locals of this function, so they have to
  // finish before the results are returned.
  workers.clear();
  return sounds;
}

// With QVL_REPORT set, this prints the figures that a sound designer needs for levelling.
TEST(FactorySounds, ArePlayableAndEven) {
  const std::set<std::string> touchSensitive = {"Piano", "Electric Piano", "Mallet", "Guitar", "Plucked",
                                                "Bass",  "Strings",        "Brass",  "Reed",   "Rhythm Set"};
  const std::vector<Sound> sounds = MeasureAll();
  ASSERT_GE(sounds.size(), 100u);
  std::vector<double> levels;
  levels.reserve(sounds.size());
  for (const Sound& sound : sounds) levels.push_back(sound.loudness);
  std::ranges::sort(levels);
  const double median = levels[levels.size() / 2];

  for (const Sound& sound : sounds) {
    SCOPED_TRACE(sound.name);
    if (std::getenv("QVL_REPORT")) {
      std::printf("%-12s\tloudness %.1f\tpeak %.1f\tweakest key %.1f\tvelocity %.1f\n", sound.name.c_str(),
                  sound.loudness, Decibels(sound.chordPeak), sound.weakestKey, sound.velocitySpan);
    }
    EXPECT_NEAR(sound.loudness, median, 6);
    EXPECT_LT(sound.chordPeak, 0.99);
    EXPECT_GT(sound.weakestKey, median - 40);
    EXPECT_LE(sound.tail, 1e-4);
    // A touch-sensitive sound must gain more than 5 dB between velocities 30 and 127, while any
    // other may even lose a little, though less than 4 dB.
    EXPECT_GT(sound.velocitySpan, touchSensitive.contains(sound.category) ? 5 : -4);
    // Covers the sounds before this one, so each pair is compared once and the first sound with
    // nothing. This relies on `sound` being a reference into the vector, not a copy.
    for (const Sound& other : std::span(sounds.data(), &sound)) {
      double product = 0;
      for (size_t i = 0; i < sound.chord.size(); ++i) product += sound.chord[i] * other.chord[i];
      // The normalised correlation of two chords is 1 for the same waveform at any level and near
      // 0 for unrelated ones. Dividing by both RMS levels means that a quieter copy still counts
      // as alike.
      EXPECT_LT(product / sound.chord.size() / (Rms(sound.chord) * Rms(other.chord)), 0.98) << "like " << other.name;
    }
  }
}

}  // namespace
}  // namespace qvl::test
