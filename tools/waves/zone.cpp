#include "waves/zone.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "wavechip/interpolation.h"

namespace qvl::waves {
namespace {

constexpr double kEngineRate = 44100;
constexpr int kHighestRoot = 115;        // The chip transposes up by less than two octaves, bend included.
constexpr double kAliasLimit = 24000;    // What folds back from here stays above 20 kHz.
constexpr double kUsableBand = 0.42;     // Of the stored rate; beyond it the interpolator's images grow loud.
constexpr double kFewestLoopCycles = 8;  // Keeps the stored rate close to the nominal one.
constexpr double kShortestLoop = 0.09;   // Seconds. A block that meets a loop point takes the chip's slow path.
constexpr size_t kShortestAttack = 32;
constexpr double kStandardLoudness = 0.35;
constexpr double kLoudnessSeconds = 0.06;
constexpr double kHighestPeak = 0.98;

size_t Samples(double seconds, double rate) { return static_cast<size_t>(std::lround(seconds * rate)); }

Zone PlanZone(const Recipe& recipe, int rootKey, int topKey, bool pitched) {
  Zone zone{.rootKey = rootKey, .topKey = topKey, .f0 = 440 * std::exp2((rootKey - 69) / 12.0)};
  const Variables variables{.key = static_cast<double>(rootKey), .f0 = zone.f0};
  // A dull wave may be stored at a low rate, but its high zones still need room for a few harmonics.
  zone.rate = std::min(std::max(8 * zone.f0, recipe.Value("rate", variables)), kEngineRate);

  if (recipe.Has("length")) {
    zone.length = Samples(recipe.Value("length", variables), zone.rate);
  } else if (recipe.Has("tempo")) {
    zone.loopLength = Samples(recipe.Value("beats") * 60 / recipe.Value("tempo"), zone.rate);
    zone.length = kShortestAttack + zone.loopLength;
  } else {
    // A power of two, so that noise can be made to repeat with the loop.
    const double seconds = std::max({recipe.Value("loop", variables), kFewestLoopCycles / zone.f0, kShortestLoop});
    zone.loopLength = size_t{1} << std::lround(std::log2(seconds * zone.rate));
    const double cyclesPerSample = zone.f0 / zone.rate;
    if (pitched) zone.rate = zone.f0 * zone.loopLength / (2 * std::ceil(cyclesPerSample * zone.loopLength / 2));
    zone.length = std::max(Samples(recipe.Value("attack", variables), zone.rate), kShortestAttack) + zone.loopLength;
  }

  zone.bandLimit = kUsableBand * zone.rate;
  if (pitched) zone.bandLimit = std::min(zone.bandLimit, kAliasLimit / std::exp2((topKey - rootKey) / 12.0));
  return zone;
}

}  // namespace

std::vector<Zone> PlanZones(const Recipe& recipe) {
  if (recipe.Value("pitched") == 0) return {PlanZone(recipe, 60, 127, false)};

  const auto setting = [&](const char* name) { return static_cast<int>(recipe.Value(name)); };
  const int lowest = setting("lowest"), highest = setting("highest"), spacing = setting("spacing");
  if (spacing < 1 || spacing > 12) throw std::runtime_error("the spacing must be 1 to 12 keys");
  if (lowest < 0 || lowest > 127) throw std::runtime_error("the lowest root must be a key from 0 to 127");
  std::vector<Zone> zones;
  for (int root = lowest; zones.empty() || zones.back().topKey < 127;) {
    // Above the instrument's own range one zone an octave is enough.
    const int step = root < highest ? spacing : 12;
    zones.push_back(PlanZone(recipe, root, root >= kHighestRoot ? 127 : root + step / 2, true));
    root = std::min(root + step, kHighestRoot + 5);
  }
  return zones;
}

double Loudness(const Signal& samples, const Zone& zone) {
  const auto& weights = chip::kInterpolation[0];
  const auto sample = [&](size_t i) {
    return i < zone.length   ? samples[i]
           : zone.IsLooped() ? samples[zone.LoopStart() + (i - zone.length) % zone.loopLength]
                             : 0;
  };
  const size_t window = Samples(kLoudnessSeconds, zone.rate);
  Signal energy{0};  // The running sum.
  double most = 0;
  for (size_t i = 0; i < zone.length + window; ++i) {
    const double played = weights[0] * sample(i) + weights[1] * sample(i + 1) + weights[2] * sample(i + 2);
    energy.push_back(energy.back() + played * played);
    if (i >= window) most = std::max(most, energy[i] - energy[i - window]);
  }
  return std::sqrt(most / window);
}

void MatchLoudness(const std::vector<Zone*>& zones) {
  double loudness = kStandardLoudness;
  std::vector<double> own;
  for (const Zone* zone : zones) {
    const auto [low, high] = std::ranges::minmax(zone->samples);
    own.push_back(Loudness(zone->samples, *zone));
    if (!(own.back() > 1e-9))
      throw std::runtime_error("the zone of key " + std::to_string(zone->rootKey) + " is silent");
    loudness = std::min(loudness, kHighestPeak * own.back() / std::max(-low, high));
  }
  for (size_t i = 0; i < zones.size(); ++i) {
    for (double& sample : zones[i]->samples) sample *= loudness / own[i];
  }
}

}  // namespace qvl::waves
