// The chip's segment generators. Each runs one segment at a time, as the driver writes it, and can report its end.
// Only the chip uses them, under the engine's domain lock.
#pragma once

#include <cstdint>

#include "wavechip/block.h"

namespace qvl::chip {

inline constexpr double kQ15 = 1.0 / 32768;
inline constexpr double kQ16 = 1.0 / 65536;

// Cutoff, resonance or amplitude: a linear ramp, or an accelerating fall to 0.
struct CZqChipEnvelope {
  Block out{};
  double level = 0;
  double target = 0;
  double step = 0;  // Per sample.
  double decayIncrement = 0;
  int rate = 0;
  bool start = true;  // A new segment begins with the next block.
  bool linear = true;
  bool reportEnd = false;
  bool ended = false;
  bool holds = false;  // The fast renderer's own: whether it filled `out` with one value, which is still there.

  void SetControl(uint32_t word);
  void Step();
  // The step of a straight segment that starts at this value.
  double StepFrom(double value) const;

 protected:
  void Restart();
  void StepLinear(double& value);
  void StepDecay();
};

// The playback rate; 1 is the stored rate.
struct CZqChipEnvPitch : CZqChipEnvelope {
  CZqChipEnvPitch() { level = target = 1; }
  void SetControl(uint32_t word);
};

// Drives the level of one of the voice's sends: a linear ramp, or a quarter cosine down to 0.
struct CZqChipEnvAsgn : CZqChipEnvelope {
  static constexpr int kNoSend = kSendCount;
  int send = kNoSend;

  void SetControl(uint32_t word);
  void Step(std::array<double, kSendCount>& sendLevels);
  double& DrivenLevel(std::array<double, kSendCount>& sendLevels) { return send == kNoSend ? level : sendLevels[send]; }

 private:
  void StepDampedFall(double& value);
};

}  // namespace qvl::chip
