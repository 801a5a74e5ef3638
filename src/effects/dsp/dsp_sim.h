#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <span>

#include "effects/dsp/block_layout.h"
#include "effects/dsp/dsp_memory.h"
#include "effects/dsp/word_math.h"

namespace qvl::fx {

// Where a program is built.
struct ProgramSite {
  DspMemory& memory;
  const DspBlockDesc& block;
};

struct CoefDefault {
  int index;
  double value;
};

struct AddressDefault {
  int index;
  int address;
};

// A read between two delay words, by position. The DSP serves it at the end of the sample that asks for it, after
// every write of that sample, so the program takes it in the next.
struct InterpolatedRead {
  double position = 0;
  double value = 0;  // 0 until a read has been asked for: the words that a read lands in start cleared.
  bool asked = false;
};

// Whether a state word takes the block noise when it is stored. Either way it is saturated.
enum class Store { kNoisy, kPlain };

// The core of one effect program: its coefficients, its address words and its view of the delay ring. Signal state
// lives in the program's own fields. All numbers are local (those of slot 0, for a multi-effect).
// Run on the audio thread and written by the effect task, both under the domain lock.
class TrqDspSim {
 public:
  // The slot has cleared the block's delay region.
  explicit TrqDspSim(const ProgramSite& site);
  TrqDspSim(const TrqDspSim&) = delete;
  TrqDspSim& operator=(const TrqDspSim&) = delete;

  // A program owns the words that it, or one of its blocks, declares. The last default given for a word holds.
  void Declare(std::span<const CoefDefault> coefs);
  void DeclareAddresses(std::span<const AddressDefault> addresses);
  const double& BindCoef(int index, double value = 0);
  const int& BindAddress(int index, int address);
  const double& BindNoise(Store store) const;
  bool HasCoef(int index) const { return hasCoef_[index]; }
  bool HasAddress(int index) const { return hasAddress_[index]; }

  // The driver's writes. Those to words that the program does not own are dropped.
  void SetCoef(int index, int word);
  void SetCoefShift(int index, int word, int shiftCode);
  void SetAddress(int index, int address);

  double coef(int index) const {
    assert(HasCoef(index));
    return coefs_[index];
  }
  int address(int index) const {
    assert(HasAddress(index));
    return addresses_[index];
  }

  // The constant words. Like every other word they read 0 in the program's first sample.
  const double& half() const { return half_; }
  double quarter() const { return 0.5 * half_; }

  // A value as a state word keeps it: with the block noise, saturated.
  double Noisy(double x) const { return Saturate(x + noise_); }
  Stereo Noisy(Stereo x) const { return Saturate(x + Stereo{noise_, noise_}); }

  // The ring moves by one word a sample: what is written at an address is read d samples later at that address + d.
  // Within a sample, programs do their reads before their writes.
  double ReadDelay(int address) const { return delay_[(base_ + address) & DspMemory::kDelayMask]; }
  void WriteDelay(int address, double x) { delay_[(base_ + address) & DspMemory::kDelayMask] = x; }

  // Reads at the address that an address word holds.
  double ReadTap(int addressIndex) const { return ReadDelay(address(addressIndex)); }

  // The words that ReadDelay(address) reads in this sample and the `count - 1` after it, from the last of them back to
  // this one. Null where they wrap around the ring.
  const double* NextReads(int address, int count) const {
    const uint32_t last = (base_ + address - (count - 1)) & DspMemory::kDelayMask;
    return last + count <= DspMemory::kDelayWords ? delay_ + last : nullptr;
  }

  // Goes up with every write of an address word, so that a program can tell when to look at them again.
  uint32_t addressWrites() const { return addressWrites_; }

  // A read that the program asks for again in each sample. It lives as long as the program.
  void Serve(InterpolatedRead& read) {
    assert(readCount_ < kMaxReads);
    reads_[readCount_++] = &read;
  }

  // Ends a sample.
  void StepSample() {
    --base_;
    half_ = 0.5;
    for (int i = 0; i < readCount_; ++i) Take(*reads_[i]);
  }

 protected:
  // Takes a sample from a buffer, healing a NaN in place.
  static double Take(double& sample) {
    if (std::isnan(sample)) sample = 0;
    return sample;
  }
  double noise() const { return noise_; }

 private:
  static constexpr int kMaxReads = 8;

  void Take(InterpolatedRead& read) const {
    if (!read.asked) return;
    const double words = read.position * 0x1p19;
    const int address = static_cast<int>(words);
    const double fraction = words - address;
    read.value = fraction * ReadDelay(address + 1) - (fraction - 1) * ReadDelay(address);
  }

  double* const delay_;
  const double& noise_;
  uint32_t base_;
  uint32_t addressWrites_ = 0;
  double half_ = 0;
  std::array<InterpolatedRead*, kMaxReads> reads_{};
  int readCount_ = 0;
  std::array<int, kAddressCount> addresses_{};
  std::array<double, kCoefCount> coefs_{};
  std::bitset<kAddressCount> hasAddress_;
  std::bitset<kCoefCount> hasCoef_;
};

}  // namespace qvl::fx
