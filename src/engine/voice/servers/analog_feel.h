// A slow, random drift of a voice's pitch and level. Domain lock.
#pragma once

#include <algorithm>
#include <utility>

#include "engine/voice/common/random.h"
#include "engine/voice/frame.h"

namespace qvl::voice {

class AnalogFeelMod {
 public:
  explicit AnalogFeelMod(Random& random) : random_(random) {}

  // An amount that rises from 0 starts the drift.
  void Follow(int amount) {
    if (std::exchange(amount_, amount) != 0 || amount == 0) return;
    course_ = {};
    NextTarget();
  }

  // A new target comes every tenth tick.
  void Advance() {
    if (amount_ == 0) return;
    const int phase = course_.phase + 6553;
    if (phase >= kDone) NextTarget();
    course_.phase = static_cast<uint16_t>(phase);
  }

  void Apply(VoiceFrame& frame) const {
    const int drift = course_.start + MulShift(course_.target - course_.start, course_.phase, 16);
    frame.pitch.value -= MulQ15(drift, 500 * amount_ / kMaxData);
    const int level = frame.amplitude.value;
    frame.amplitude.value = std::max(level + MulQ15(MulQ15(drift, 256 * amount_ / kMaxData), level), 0);
  }

 private:
  struct Course {
    int16_t start = 0;
    int16_t target = 0;
    uint16_t phase = 0;
    int16_t first = 0;  // The two stages of the filter that colours the noise. They wrap.
    int16_t second = 0;
  };

  void NextTarget() {
    const Course old = course_;
    course_.start = old.target;
    course_.first = static_cast<int16_t>(old.first + random_.Next() - (old.first >> 6));
    course_.second =
        static_cast<int16_t>(old.second + course_.first + (old.first >> 4) - (old.second >> 2) - old.first);
    course_.target = static_cast<int16_t>(course_.second - (old.second >> 2));
  }

  Random& random_;
  int amount_ = 0;
  Course course_;
};

}  // namespace qvl::voice
