#pragma once

#include <cstdint>

#include "wavechip/envelope.h"
#include "wavechip/registers.h"
#include "wavechip/wave_records.h"

namespace qvl::chip {

// Where a voice is in its wave, and the four newest samples. Waves are stored as differences, so each sample is the sum
// of all that were fetched before it, whichever way the fetch was moving.
struct CZqChipWGEPData {
  enum LoopState : uint8_t { kInLoop, kAtEnd, kBeforeLoop };

  Bytes bank;
  int32_t segmentBase = 0;  // Addresses count from this byte of the bank.
  int32_t loopStart = 0;
  int32_t loopEnd = 0;
  int32_t address = 0;  // Of the newest sample, or next to where the loop goes on.
  bool forward = true;  // The present travel of an alternating loop.
  bool lost = true;     // A fetch fell outside the bank: the voice is silent until its next start.
  double fraction = 0;
  std::array<double, 4> history{};  // Oldest first.
  std::array<LoopState, 4> states{kBeforeLoop, kBeforeLoop, kBeforeLoop, kBeforeLoop};
};

// Plays one wave at the rate that its pitch envelope gives. Only the chip uses it, under the engine's domain lock.
struct CZqChipWG {
  // How the running fetch reads. The silent sample kinds never fetch.
  struct ReadMode {
    int sampleKind = 2;
    int loopMode = read_mode::kOneShot;
    bool reverse = false;

    bool IsAudible() const { return sampleKind <= read_mode::k8BitWithExponent; }
  };

  CZqChipEnvPitch pitch;
  Block out{};
  CZqChipWGEPData fetch;
  ReadMode written;  // As the registers have it.
  ReadMode mode;     // The last valid combination that was written.
  double outputScale = 0;
  double rateFactor = 1;
  double loopRate = 1;
  int endRule = 0;
  bool loopRateFromStart = false;
  bool ended = false;

  // The loop points as their registers hold them, with a fraction of 1/256 while fractional points are on. The fetch
  // turns on whole samples and sees only their integer parts.
  bool fractionalLoop = false;
  double loopPointA = 0;
  double loopPointB = 0;
  // Raw words that the driver parks here. They do not reach the sound.
  uint32_t wordA = 0;
  uint32_t wordB = 0;
  uint32_t loopFractionWord = 0;  // As last written, whether or not it moved the points.

  void SetReadMode(uint32_t word);
  void SetDirection(uint32_t word);
  void SetLoopStart(uint32_t word);
  void SetLoopEnd(uint32_t word);
  void SetLoopFraction(uint32_t word);
  void Start(Bytes bank, uint32_t word);

  // Fills `out`.
  void Read();
  // The rate switch and the end report, which look at the wave once a block.
  void EndBlock();

 private:
  void SelectReadMode();
  void Advance(const ReadMode& how, double step);
  int32_t ReadDelta(int sampleKind);
  void ApplyLoopRule(const ReadMode& how);
};

}  // namespace qvl::chip
