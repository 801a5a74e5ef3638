// The musical clock of synced LFOs and loops: 480 ticks to the quarter note, spread between the MIDI clocks that the
// host's tempo gives. Domain lock.
#pragma once

#include <cstdint>

namespace qvl::voice {

class EngineClock {
 public:
  static constexpr int kTicksPerQuarter = 480;
  static constexpr int kTicksPerClock = 20;

  // At the start of every render block, with the engine's time in whole milliseconds.
  void Step(uint32_t nowMs);

  // One MIDI clock. It completes the ticks of the clock before; its own then run out over half the measured interval.
  void ExternalTick();

  uint32_t Tick() const { return tick_; }

 private:
  static constexpr int kUnitsPerMs = 24;

  uint32_t lastMs_ = 0;

  // Positions are in units of 1 / kUnitsPerMs milliseconds, and wide enough never to wrap.
  int64_t position_ = 0;
  int64_t lastClockPosition_ = 0;
  int64_t clockLength_ = 500;
  int64_t segmentStart_ = 0;
  int64_t segmentEnd_ = clockLength_;

  uint32_t tick_ = 0;
  uint32_t tickLimit_ = kTicksPerClock;
  int64_t remainder_ = 0;
};

}  // namespace qvl::voice
