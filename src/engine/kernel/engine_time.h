// Rendered time: the clock behind every engine timer. Domain lock held, except for the tempo.
#pragma once

#include <atomic>
#include <cstdint>

namespace qvl {

constexpr int kEngineBlockSamples = 32;
constexpr float kEngineRate = 44100.0f;

class EngineTime {
 public:
  // The timers that fall due in one block.
  struct Due {
    bool countdown = false;
    bool tenMs = false;
    bool twoMs = false;
  };

  // Steps over one block. The periodic timers keep their remainders, so they are exact on average.
  Due Advance();

  double totalMilliseconds() const { return totalMilliseconds_; }

  // Arms the sound task's timer. It always fires in a later block; a negative time leaves it idle.
  void SetEngineTimerCountdown(int milliseconds) { countdown_ = milliseconds == 0 ? 1 : milliseconds; }

  // The host's tempo in whole beats per minute. Any thread.
  uint16_t GetTempo() const { return tempo_.load(std::memory_order_relaxed); }
  void SetHostTempo(int tempoX10) { tempo_.store(static_cast<uint16_t>(tempoX10 / 10), std::memory_order_relaxed); }

 private:
  float tenMsAccumulator_ = 0;
  float twoMsAccumulator_ = 0;
  double totalMilliseconds_ = 0;
  double countdown_ = 0;  // Milliseconds; idle unless positive.
  std::atomic<uint16_t> tempo_ = 120;
};

}  // namespace qvl
