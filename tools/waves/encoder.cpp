#include "waves/encoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "waves/fft.h"

namespace qvl::waves {
namespace {

using chip::SampleRecord;

constexpr double kMostCentsOff = 3;

// Each value is rounded to a grid through 0 that both its own delta and the next can step on, so errors never add up.
// The two samples that lead into the loop share one grid: they stay equal, and the loop's deltas sum to exactly 0.
int32_t Quantise(const Zone& zone, const std::vector<uint8_t>& exponents, size_t i) {
  const auto shiftAt = [&](size_t at) {
    return std::max(exponents[at / kSamplesPerExponent],
                    exponents[std::min(at + 1, zone.length - 1) / kSamplesPerExponent]);
  };
  const bool leadsIntoLoop = zone.IsLooped() && (i + 1 == zone.LoopStart() || i + 1 == zone.length);
  const int grid =
      1 << (leadsIntoLoop ? std::max(shiftAt(zone.LoopStart() - 1), shiftAt(zone.length - 1)) : shiftAt(i));
  return static_cast<int32_t>(std::lround(zone.samples[i] * kFullScale / grid)) * grid;
}

SampleRecord Describe(const Zone& zone) {
  const auto rate = static_cast<uint16_t>(std::lround(zone.rate / 100));
  const auto last = static_cast<uint32_t>(zone.length - 1);
  return {.flags = static_cast<uint8_t>(zone.IsLooped() ? 0 : SampleRecord::kOneShot),
          .rootKey = static_cast<uint8_t>(zone.rootKey),
          .rate = rate,
          .pitchOffset =
              static_cast<uint16_t>(SampleRecord::kNoDetune + std::lround(12000 * std::log2(zone.rate / 100 / rate))),
          .loopStart = zone.IsLooped() ? static_cast<uint32_t>(zone.LoopStart()) : last,
          .loopEnd = last};
}

// How far the lowest clear harmonic lies from where the root key wants it, as the record has the sample played.
double CentsOff(const Signal& played, const SampleRecord& record, const Zone& zone) {
  Spectrum bins(played.begin() + (zone.IsLooped() ? record.loopStart : 0), played.end());
  if (!zone.IsLooped()) bins.resize(2 * std::bit_ceil(bins.size()));
  Fft(bins);
  const double hertzPerBin =
      record.rate * 100 * std::exp2((record.pitchOffset - SampleRecord::kNoDetune) / 12000.0) / bins.size();
  double total = 0;
  for (const auto& bin : bins) total += std::norm(bin);

  for (int harmonic = 1; harmonic <= 8; ++harmonic) {
    const double wanted = harmonic * 440 * std::exp2((record.rootKey - 69) / 12.0);
    double power = 0, moment = 0;
    const auto last = std::min(bins.size() / 2, static_cast<size_t>(1.04 * wanted / hertzPerBin));
    for (auto bin = static_cast<size_t>(std::ceil(0.96 * wanted / hertzPerBin)); bin <= last; ++bin) {
      power += std::norm(bins[bin]);
      moment += std::norm(bins[bin]) * bin * hertzPerBin;
    }
    if (power > 1e-3 * total) return 1200 * std::log2(moment / power / wanted);
  }
  return INFINITY;
}

// A seam shows as a sharper bend than any within the loop.
bool LoopClicks(const Signal& played, size_t loopStart) {
  const auto bend = [](double a, double b, double c) { return std::abs(a - 2 * b + c); };
  double sharpest = 0;
  for (size_t i = loopStart; i + 2 < played.size(); ++i)
    sharpest = std::max(sharpest, bend(played[i], played[i + 1], played[i + 2]));
  const double seam = std::max(bend(played.end()[-2], played.back(), played[loopStart]),
                               bend(played.back(), played[loopStart], played[loopStart + 1]));
  return seam > 2 * sharpest;
}

}  // namespace

EncodedSample Encode(const Zone& zone) {
  EncodedSample sample{.deltas = std::vector<int8_t>(zone.length),
                       .exponents = std::vector<uint8_t>((zone.length + kSamplesPerExponent - 1) / kSamplesPerExponent),
                       .record = Describe(zone)};
  // Every exponent rises until its deltas fit. That moves values that its neighbours share, so go on until none rises.
  for (bool raised = true; std::exchange(raised, false);) {
    for (size_t i = 0; i < zone.length;) {
      uint8_t& exponent = sample.exponents[i / kSamplesPerExponent];
      const int32_t previous = i == 0 ? 0 : Quantise(zone, sample.exponents, i - 1);
      const int32_t delta = (Quantise(zone, sample.exponents, i) - previous) >> exponent;
      if (std::in_range<int8_t>(delta)) {
        sample.deltas[i++] = static_cast<int8_t>(delta);
      } else {
        ++exponent;
        raised = true;
        i -= i % kSamplesPerExponent;
      }
    }
  }
  // The chip reads a one-shot's last delta again and again while it comes to a halt, so that one must be 0.
  if (!zone.IsLooped()) {
    sample.deltas.push_back(0);
    sample.exponents.resize(zone.length / kSamplesPerExponent + 1);
    sample.record.loopStart = ++sample.record.loopEnd;
  }
  return sample;
}

double Verify(const EncodedSample& sample, const Zone& zone, bool pitched) {
  const auto fail = [&](const std::string& fault) {
    throw std::runtime_error(fmt::format("the zone of key {} {}", zone.rootKey, fault));
  };
  Signal played;
  int64_t value = 0;
  for (size_t i = 0; i < sample.deltas.size(); ++i) {
    value += sample.deltas[i] * (1 << sample.exponents[i / kSamplesPerExponent]);
    played.push_back(static_cast<double>(value) / kFullScale);
  }

  if (!zone.IsLooped()) {
    if (value != 0) fail("does not end at 0");
  } else if (played.back() != played[sample.record.loopStart - 1]) {
    fail("drifts in its loop");
  } else if (LoopClicks(played, sample.record.loopStart)) {
    fail("clicks in its loop");
  }
  if (pitched) {
    const double cents = CentsOff(played, sample.record, zone);
    if (std::abs(cents) > kMostCentsOff) fail(fmt::format("is {:.1f} cents out of tune", cents));
  }
  return Loudness(played, zone);
}

}  // namespace qvl::waves
