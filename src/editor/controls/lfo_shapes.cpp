/*
 * Builds, from a shape and its steps, a function that turns the cycles passed into a level. The
 * sine, the trapezoids, the saws, the bends and the steps depend on the cycles alone. The random
 * shapes carry their generator and last position inside the function, so an answer depends on the
 * calls before it, and a copy goes on from where it was taken. Their seeds are constants, so a
 * newly created waveform repeats the same picture.
 */
#include "editor/controls/lfo_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

namespace qvl {
namespace {

class Dice {
 public:
  explicit Dice(uint32_t seed) : generator_(seed) {}

  // From 0 up to 1.
  double Unit() {
    // The first draw is the low 32 bits and the second the high ones. A statement of its own fixes
    // that order, which two draws in one expression would leave open.
    const double low = static_cast<double>(generator_());
    return std::ldexp(low + std::ldexp(static_cast<double>(generator_()), 32), -64);
  }
  double Level() { return 2 * Unit() - 1; }

 private:
  std::mt19937 generator_;
};

double Fraction(double cycles) { return cycles - std::floor(cycles); }

double Sine(double cycles) { return std::sin(2 * std::numbers::pi * cycles); }

// It rises through 0 at the start. `flat` is the share of the cycle that it spends at its two ends.
LfoWaveform Trapezoid(double flat) {
  return [flat](double cycles) {
    const double phase = Fraction(cycles);
    // The division below would be by 0.
    if (flat == 1) return phase < 0.5 ? 1.0 : -1.0;
    // A triangle: 0 at phase 0, 1 at 0.25, -1 at 0.75. With `flat` 0.5 it is doubled and clamped,
    // so it stays at 1 from 0.125 to 0.375.
    const double triangle = 1 - std::abs(4 * Fraction(phase + 0.25) - 2);
    return std::clamp(triangle / (1 - flat), -1.0, 1.0);
  };
}

// Straight lines between random levels, each a twentieth of a cycle to a whole one long. At a fast rate one column may
// pass several corners.
class RandomLines {
 public:
  // The first line starts at cycle 0 and level 0.
  RandomLines() { Extend(); }

  double operator()(double cycles) {
    while (cycles > to_.end) Extend();
    return std::lerp(from_.level, to_.level, (cycles - from_.end) / (to_.end - from_.end));
  }

 private:
  struct Corner {
    double end = 0;
    double level = 0;
  };

  void Extend() {
    from_ = to_;
    to_.end += dice_.Unit() * 0.95 + 0.05;
    to_.level = dice_.Level();
  }

  Dice dice_{100};
  Corner from_, to_;
};

// The steps span two cycles.
double Step(const LfoSteps& steps, double cycles) {
  constexpr double kFullLevel = 36;
  // Half a cycle is position 4 of 16. The index wraps, so the last step glides to the first.
  const double position = Fraction(cycles / 2) * static_cast<double>(steps.levels.size());
  const auto step = static_cast<size_t>(position);
  const auto level = [&](size_t index) { return (steps.levels[index % steps.levels.size()] - 64.0) / kFullLevel; };
  return steps.interpolated ? std::lerp(level(step), level(step + 1), Fraction(position)) : level(step);
}

}  // namespace

LfoWaveform CreateWaveform(LfoShape shape, const LfoSteps& steps) {
  using enum LfoShape;
  switch (shape) {
    case kSine: return Sine;
    case kTriangle: return Trapezoid(0);
    case kTrapezoid: return Trapezoid(0.5);
    case kSquare: return Trapezoid(1);
    case kSawUp: return [](double cycles) { return 2 * Fraction(cycles) - 1; };
    case kSawDown: return [](double cycles) { return 1 - 2 * Fraction(cycles); };
    // The bends run once: this one climbs from -1 to 0 in the first cycle and stays there.
    case kBendUp: return [](double cycles) { return std::min(cycles - 1, 0.0); };
    case kBendDown: return [](double cycles) { return std::max(1 - cycles, 0.0); };
    case kRandom: return RandomLines();
    case kChaos: return [dice = Dice(4)](double) mutable { return dice.Level(); };
    case kSampleAndHold:
      // Starting at -1 makes the first call draw a level.
      return [dice = Dice(100), cycle = -1, level = 0.0](double cycles) mutable {
        if (std::exchange(cycle, static_cast<int>(cycles)) != static_cast<int>(cycles)) level = dice.Level();
        return level;
      };
    case kVariedSine:
      // Starting at 0 leaves the first cycle at full depth.
      return [dice = Dice(997), cycle = 0, depth = 1.0](double cycles) mutable {
        if (std::exchange(cycle, static_cast<int>(cycles)) != static_cast<int>(cycles)) depth = dice.Unit();
        return depth * Sine(cycles);
      };
    case kSteps: break;
  }
  return [steps](double cycles) { return Step(steps, cycles); };
}

}  // namespace qvl
