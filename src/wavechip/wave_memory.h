#pragma once

#include <array>

#include "wavechip/wave_info.h"

namespace qvl::chip {

// The engine's wave address space, eight banks of 32 MiB, and the description of what lies in them. The images are not
// copied and must outlive it. It is filled before the engine starts, and any thread may read it afterwards.
class WaveRomSpace {
 public:
  static constexpr int kBankCount = 8;
  static constexpr int kInternalBank = 0;
  static constexpr int kFirstExpansionBank = 2;
  static constexpr int kExpansionSlotCount = 4;

  // Maps the internal image to bank 0 and the expansion to slot 1. False when either is missing or not ours; the waves
  // of such an image are silent.
  bool InstallWaveRomImages(Bytes internal, Bytes expansion);

  // An expansion whose ID is already present in another slot is mapped but not described.
  void SetWaveBank(int bank, Bytes image);
  Bytes Bank(int bank) const { return banks_[bank]; }

  // Copies what of the range lies within the address's bank, and returns how much that was.
  size_t Read(std::span<uint8_t> destination, uint32_t address) const;
  // The 16-bit sum of those bytes.
  uint16_t SumRomBytes(uint32_t address, uint32_t length) const;

  // Wave ROM 0 is number 1 and expansion slots count from 1. Other numbers give null.
  const CPrmWaveInfo* GetWaveRomInfo(int number) const { return number == 1 ? &info_[kInternalBank] : nullptr; }
  const CPrmWaveInfo* GetExpansionWaveInfo(int slot) const;

  // The slot that carries the expansion with this ID, or 0.
  int FindExpansionSlot(int id) const;

 private:
  Bytes Range(uint32_t address, size_t length) const;

  std::array<Bytes, kBankCount> banks_;
  std::array<CPrmWaveInfo, kBankCount> info_;
};

// The checksum of a wave ROM, taken in steps short enough for a child task.
class CTestWROMSum {
 public:
  explicit CTestWROMSum(const WaveRomSpace& space) : space_(space) {}

  void Start(int romNumber);
  // Adds one chunk, and returns whether to run again.
  bool Run();
  uint16_t Sum() const { return sum_; }

 private:
  const WaveRomSpace& space_;
  int romNumber_ = 0;
  int remainingChunks_ = 0;  // -1 when there is no such ROM.
  uint16_t sum_ = 0;
};

}  // namespace qvl::chip
