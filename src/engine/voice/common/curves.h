// The fixed curves that turn keys, velocities and 7-bit parameters into times and gains. Pure functions; any thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/voice/common/units.h"

namespace qvl::voice {

inline constexpr int kVelocityCurveCount = 7;
inline constexpr int kNoVelocityCurve = kVelocityCurveCount;

// A range of keys or velocities that fades out beyond its ends.
struct FadedRange {
  int lower = 0;
  int upper = kMaxData;
  int lowerFade = 0;
  int upperFade = 0;

  int Lowest() const { return std::max(lower - lowerFade, 0); }
  int Highest() const { return std::min(upper + upperFade, kMaxData); }
  bool Reaches(int x) const { return x >= Lowest() && x <= Highest(); }
};

struct CurvePoint {
  int x;
  int y;
};

template <size_t N, class Rule>
constexpr std::array<int, N> Tabulate(Rule rule) {
  std::array<int, N> table{};
  for (size_t i = 0; i < N; ++i) table[i] = rule(static_cast<int>(i));
  return table;
}

// Joins points by straight lines. They ascend from x = 0 to x = 127.
template <size_t N>
constexpr std::array<int, 128> JoinPoints(const std::array<CurvePoint, N>& points) {
  std::array<int, 128> curve{};
  for (size_t i = 1; i < N; ++i) {
    const CurvePoint from = points[i - 1];
    const CurvePoint to = points[i];
    for (int x = from.x; x <= to.x; ++x) curve[x] = from.y + (to.y - from.y) * (x - from.x) / (to.x - from.x);
  }
  return curve;
}

// A level parameter as a gain. The law is square, so half the setting is a quarter of the amplitude.
constexpr int LevelGain(int level) { return level >= kMaxData ? kUnity : 2 * level * level; }

// One cycle over the 16 bits of `phase`, starting upwards from 0, with a swing of 8192.
constexpr int Triangle(uint16_t phase) {
  if (phase < 0x4000) return phase / 2;
  return phase < 0xC000 ? 0x4000 - phase / 2 : phase / 2 - 0x8000;
}

// The progress in one tick of something that takes this long.
constexpr int ProgressPerTick(int milliseconds) {
  return milliseconds > kTickMs ? 65536 * kTickMs / milliseconds : kDone;
}

// A time parameter, 0..127, in milliseconds.
int TimeMs(int timeIndex);

// `sens` is -100..100 and shifts the time by an absolute amount; `keyFollow` is a ratio.
int EnvTimeMs(int timeIndex, int velocity, int sens, uint32_t keyFollow);

// The ratio by which a time changes away from middle C. `keyFollow` is -100..100; 100 halves it with each octave up.
uint32_t KeyFollowFactor(int key, int keyFollow);

// How far a velocity falls short of the loudest, 0..255.
int VelocityCurve(int curve, int velocity);

// `sens` is -200..200: positive lowers the soft notes, negative the loud ones.
int VelocityGain(int velocity, int sens, int curve);

int CutoffVelocity(int velocity, int sens, int curve);
int ResonanceGain(int velocity, int sens);
int RangeGain(const FadedRange& range, int x);

// An envelope level, 0..8192, as the gain that the chip gets.
int ChipAmplitude(int level);

// Bends the progress of an attack so that it sounds even once ChipAmplitude has been applied.
int AttackCurve(int progress);

// The pitch offset of a stretch tuning, 1..3; 0 is none.
int StretchTuning(int stretch, int key);

}  // namespace qvl::voice
