// The vibrato that a part's sound controllers add. Its cycle belongs to the part, its delay to each voice. Domain lock.
#pragma once

#include "engine/parts/part_info.h"
#include "engine/voice/frame.h"

namespace qvl::voice {

class CEMVIB {
 public:
  explicit CEMVIB(const CPrmPartInfo& part) : part_(part) {}

  void Advance();

  // A voice's progress through the delay and the fade-in: where it starts, and one tick of it.
  int StartProgress() const;
  void ApplyVibrato(int& progress, VoiceFrame& frame) const;

 private:
  const CPrmPartInfo& part_;
  uint16_t phase_ = 0;
};

}  // namespace qvl::voice
