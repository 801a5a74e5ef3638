// The effect engine's two periodic helpers: the level meters, and the start-up sequence of the audio input and output.
// The plug-in has no input and reads no meter here, so it resets them but never ticks them. Domain lock.
#pragma once

#include <array>
#include <cstdint>

#include "effects/control/mix_control.h"

namespace qvl {

class CEfctMeter {
 public:
  static constexpr int kChannelCount = 4;
  static constexpr uint32_t kNoDecay = 0x80000;  // 1.0, with 19 bits of fraction.

  // A slot that is not held when its channel has its turn is cleared, and held from then on.
  template <typename Value>
  struct Slot {
    Value value = 0;
    bool held = false;
  };

  struct Channel {
    std::array<Slot<int32_t>, 2> wide;
    std::array<Slot<int16_t>, 2> narrow;
    uint32_t decay = kNoDecay;
  };

  // From 1, the slowest, to 8. Any other code holds the level.
  void SetDecay(int channel, int rateCode);

  // Serves one channel, each in turn.
  void Tick();

  Channel& channel(int index) { return channels_[index]; }

 private:
  std::array<Channel, kChannelCount> channels_;
  int nextChannel_ = 0;
};

class CEfctAudioIO {
 public:
  CEfctAudioIO(fx::CDspMixControl& mixer, CEfctMeter& meter) : mixer_(mixer), meter_(meter) {}

  // Gives the meters their decays. The start-up sequence stays where it is.
  void Reset();

  // One step of the start-up sequence, which opens the mixer's external input at its first and at its last.
  void Tick();

 private:
  fx::CDspMixControl& mixer_;
  CEfctMeter& meter_;
  int step_ = 0;
};

}  // namespace qvl
