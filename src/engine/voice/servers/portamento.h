// A glide from one pitch to a key, in cents. The part and each voice of the note keep a copy and step it alike, so
// there is nothing to share or to give back. Domain lock.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "engine/voice/common/curves.h"

namespace qvl::voice {

class CEMPORT {
 public:
  static constexpr int kCentsPerKey = 100;

  // `time` is a time parameter. A glide from above starts two octaves away at the most.
  CEMPORT(int from, int key, int time, bool fixedTime)
      : target_(key * kCentsPerKey),
        start_(time == 0 ? target_ : std::min(from, target_ + 2 * kCentsPerOctave)),
        time_(time),
        fixedTime_(fixedTime) {}

  void SetTime(int time) { time_ = time; }

  void Advance() {
    const int milliseconds = fixedTime_ ? TimeMs(time_) : TimeMs(time_) * std::abs(target_ - start_) / kCentsPerOctave;
    progress_ = std::min(progress_ + ProgressPerTick(std::min(milliseconds, 0xFFFF)), kDone);
  }

  int Pitch() const { return progress_ == kDone ? target_ : start_ + MulShift(target_ - start_, progress_, 16); }
  int Distance() const { return Pitch() - target_; }

 private:
  static constexpr int kCentsPerOctave = 12 * kCentsPerKey;

  int target_;
  int start_;
  int time_;
  bool fixedTime_;
  int progress_ = 0;
};

}  // namespace qvl::voice
