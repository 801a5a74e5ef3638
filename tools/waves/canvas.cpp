/*
 * Adds sines, noise and ready-made signals to one zone's sample buffer. A sine's level is given at
 * the envelope times worked out in the constructor and runs straight between them, in frames of 32
 * samples. In a looped zone, envelope time stops where the loop starts, so levels hold still
 * there, and sounds that last are fitted to whole cycles of the loop. Finish comes last, because
 * it trims and shapes the sum and then moves the buffer out.
 */
#include "waves/canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "waves/fft.h"

namespace qvl::waves {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kInaudible = 1e-5;
constexpr double kDiedAway = 1e-3;     // Of a layer's own peak.
constexpr double kSlowingShare = 0.4;  // Of the attack.
constexpr size_t kFadeIn = 12;

}  // namespace

// The extra frame lets sines be written in whole frames past the zone's end. Up to frame 16 each
// frame has a point, then the gaps widen: 16, 18, 20 and so on to 32, then 35.
Canvas::Canvas(const Zone& zone) : zone_(zone), samples_(zone.length + kFrame) {
  const size_t frames = samples_.size() / kFrame;
  const size_t lastChange = std::min(frames, zone.LoopStart() / kFrame);
  for (size_t frame = 0; frame < lastChange; frame += 1 + frame / 16) points_.push_back(frame);
  points_.push_back(lastChange);
  if (frames > lastChange) points_.push_back(frames);
  // Points from the loop on take the time of the zone's end, where the envelope has halted, so
  // their levels agree.
  for (size_t point : points_) times_.push_back(TimeAt(point < lastChange ? point * kFrame : zone.length));
}

// Over the last 40% of the attack, time slows evenly to a stop. With an attack of 1 s it runs
// normally to 0.6 s, reads 0.75 s at 0.8 s and stays at 0.8 s from 1 s on.
double Canvas::TimeAt(size_t sample) const {
  const double time = sample / zone_.rate;
  if (!zone_.IsLooped()) return time;
  const double attack = zone_.LoopStart() / zone_.rate, slowing = kSlowingShare * attack;
  const double into = std::clamp(time - (attack - slowing), 0.0, slowing);
  return std::min(time, attack) - into * into / (2 * slowing);
}

// A rate of 32000 and a loop of 64 samples give steps of 500 Hz, so 1200 Hz becomes 1000. Less
// than half a step becomes 0, which AddSine leaves out.
double Canvas::FitToLoop(double hertz) const {
  if (!zone_.IsLooped()) return hertz;
  const double step = zone_.rate / zone_.loopLength;
  return std::round(hertz / step) * step;
}

// Makes up for the treble that the chip's interpolation loses, and rolls off towards the band limit.
double Canvas::Emphasis(double hertz) const {
  const double angle = std::numbers::pi * hertz / zone_.rate;
  const double rollOff = std::clamp((zone_.bandLimit - hertz) / (0.15 * zone_.bandLimit), 0.0, 1.0);
  return std::pow(angle / std::sin(angle), 3) * rollOff;
}

void Canvas::AddSine(double hertz, double phase, const Signal& levels, const Curve& bend) {
  if (!IsInBand(hertz)) return;
  const auto [least, most] = std::ranges::minmax(levels);
  // A sine that has died away keeps its exact frequency, and levelAt holds it at 0 throughout the
  // loop, where it would not fit.
  const bool sustains = std::abs(levels.back()) > kDiedAway * std::max(-least, most);
  if (sustains) hertz = FitToLoop(hertz);
  if (hertz == 0) return;

  const double step = kTurn * hertz / zone_.rate, gain = Emphasis(hertz);
  std::array<double, kFrame> sines, cosines;
  for (size_t i = 0; i < kFrame; ++i) sines[i] = std::sin(step * i), cosines[i] = std::cos(step * i);
  const auto frameTurn = std::polar(1.0, step * kFrame);
  double bentAngle = kTurn * phase;

  const auto levelAt = [&](size_t point) {
    return !sustains && points_[point] >= zone_.LoopStart() / kFrame ? 0 : gain * levels[point];
  };
  for (size_t point = 0; point + 1 < points_.size(); ++point) {
    const size_t first = points_[point] * kFrame, last = points_[point + 1] * kFrame;
    double level = levelAt(point);
    const double slope = (levelAt(point + 1) - level) / (last - first);
    // With a bend, even silent stretches must be run through, since bentAngle builds up sample by
    // sample.
    if (!bend && std::abs(level) + std::abs(levelAt(point + 1)) < kInaudible) continue;

    // The phase is worked out afresh for each stretch, so skipped ones cost nothing and rounding
    // errors do not build up.
    auto phasor = std::polar(1.0, kTurn * phase + step * first);
    for (size_t at = first; at < last; at += kFrame, level += slope * kFrame, phasor *= frameTurn) {
      double* out = &samples_[at];
      if (bend) {
        const double bentStep = step * bend(TimeAt(at + kFrame / 2));
        for (int i = 0; i < int{kFrame}; ++i, bentAngle += bentStep)
          out[i] += (level + slope * i) * std::sin(bentAngle);
      } else {
        const double re = phasor.real(), im = phasor.imag();
        for (int i = 0; i < int{kFrame}; ++i) out[i] += (level + slope * i) * (im * cosines[i] + re * sines[i]);
      }
    }
  }
}

void Canvas::AddNoise(uint64_t seed, const Curve& spectrum, const Curve& level) {
  Signal levels(zone_.length);
  for (size_t i = 0; i < levels.size(); ++i)
    levels[i] = i % 8 == 0 || i == zone_.LoopStart() ? level(TimeAt(i)) : levels[i - 1];
  // Noise below a thousandth of its peak is cut off at the end. Levels are constant within a loop,
  // so noise that does not sustain leaves the loop empty.
  const double floor = kDiedAway * std::ranges::max(levels);
  const bool sustains = zone_.IsLooped() && levels.back() > floor;
  while (!levels.empty() && levels.back() <= floor) levels.pop_back();

  // Sustained noise repeats with the loop and so has no seam, but Fft then needs a loop length
  // that is a power of two.
  Spectrum bins(sustains ? zone_.loopLength : std::bit_ceil(std::max<size_t>(levels.size(), 4096)));
  Random random(seed);
  double power = 0;
  for (size_t bin = 1; bin < bins.size() / 2; ++bin) {
    const double hertz = bin * zone_.rate / bins.size();
    if (!IsInBand(hertz)) continue;
    const double magnitude = std::abs(spectrum(hertz));
    power += magnitude * magnitude;
    bins[bin] = std::polar(magnitude * Emphasis(hertz), kTurn * random.Next());
  }
  if (power == 0) return;
  Fft(bins);
  // Power is summed before the emphasis. Magnitudes 3 and 4 give 25 and a gain of 0.2, which
  // matches the power of one sine of level 1.
  const double gain = 1 / std::sqrt(power);
  for (size_t i = 0; i < levels.size(); ++i) samples_[i] += gain * levels[i] * bins[i % bins.size()].real();
}

void Canvas::AddSignal(const Signal& signal, size_t position, double level) {
  for (size_t i = 0; i < signal.size(); ++i) {
    const size_t at = position + i;
    if (at < zone_.LoopStart()) samples_[at] += level * signal[i];
    if (!zone_.IsLooped()) continue;
    // Adding a loop length first keeps the unsigned sum from falling below 0. With a loop of 64
    // from sample 100, position 170 lands on 106, and position 90 is added at 154 as well as at
    // 90.
    const size_t intoLoop = (at + zone_.loopLength - zone_.LoopStart() % zone_.loopLength) % zone_.loopLength;
    samples_[zone_.LoopStart() + intoLoop] += level * signal[i];
  }
}

Signal Canvas::Finish(double drive) && {
  samples_.resize(zone_.length);
  if (drive > 0) {
    const auto [low, high] = std::ranges::minmax(samples_);
    for (double& sample : samples_) sample = std::tanh(drive * sample / std::max(-low, high));
  }
  const auto fade = [](size_t i, size_t length) { return 0.5 - 0.5 * std::cos(std::numbers::pi * i / length); };
  if (zone_.IsLooped()) {
    // The sample before the loop must equal the loop's last, since both lead to its first by the same delta.
    const size_t blend = kFrame / 2, first = zone_.LoopStart() - blend;
    // The fade reaches 1 at the last sample before the loop, which therefore equals the loop's
    // last.
    for (size_t i = 0; i < blend; ++i) {
      samples_[first + i] = std::lerp(samples_[first + i], samples_[first + i + zone_.loopLength], fade(i + 1, blend));
    }
  } else {
    for (size_t i = 0, length = zone_.length / 4; i < length; ++i) samples_[zone_.length - 1 - i] *= fade(i, length);
  }
  for (size_t i = 0; i < kFadeIn; ++i) samples_[i] *= fade(i, kFadeIn);
  return std::move(samples_);
}

}  // namespace qvl::waves
