#pragma once

#include <cstdint>
#include <vector>

namespace qvl::fx {

// What all programs of one engine share: the delay ring, its moving base, and the noise that keeps decaying
// filters clear of denormals. Used under the domain lock.
class DspMemory {
 public:
  static constexpr uint32_t kDelayWords = 1 << 21;
  static constexpr uint32_t kDelayMask = kDelayWords - 1;

  // Every rendered block lies between these two.
  void StartBlock();
  void FinishBlock();

  // Zeroes `count` words from a delay address on.
  void Clear(int start, int count);

  double* delay() { return delay_.data(); }
  uint32_t base() const { return base_; }
  const double& noise() const { return noise_; }

 private:
  std::vector<double> delay_ = std::vector<double>(kDelayWords);
  uint32_t base_ = 0;
  uint32_t random_ = 1;
  double noise_ = 0;
};

}  // namespace qvl::fx
