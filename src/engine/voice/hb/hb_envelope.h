// The envelope of an HB voice's pitch, filter or amplitude: four stages up to a held level, and a release that freezes
// them and fades whatever they had reached. Stepped every service tick, under the domain lock.
#pragma once

#include <array>

#include "engine/voice/common/units.h"

namespace qvl::voice {

struct HbSegment {
  int level = 0;
  int timeMs = 0;
  bool linear = true;  // Otherwise it moves fast at first and then settles, as a decay does.
};

// One segment under way.
class HbEnvelopeStage {
 public:
  void Begin(int startLevel, const HbSegment& segment);
  void SetTime(int timeMs);
  void Step();

  bool IsOver() const { return phase_ == kDone; }
  int Level() const;
  int startLevel() const { return start_; }
  int rampMs() const { return rampMs_; }

 private:
  int start_ = 0;
  int target_ = 0;
  bool linear_ = true;
  int step_ = kDone;
  int rampMs_ = 0;
  int phase_ = 0;
};

class HbEnvelope {
 public:
  static constexpr int kStageCount = 4;
  using Segments = std::array<HbSegment, kStageCount>;

  // Takes the first step at once.
  void Start(int startLevel, const Segments& segments);
  void Release(int timeMs, bool linear);
  // Takes a release back: the stages go on from where they froze.
  void Resume() { released_ = false; }
  void SetReleaseTime(int timeMs) { release_.SetTime(timeMs); }
  void Step();

  int Level() const;
  // The time in which the chip should reach Level().
  int RampMs() const;

  bool IsHeld() const { return stage_ == kStageCount; }
  bool IsReleased() const { return released_; }
  // At level 0, and never to rise again.
  bool HasEnded() const;

 private:
  Segments segments_{};
  int stage_ = kStageCount;
  bool released_ = false;
  HbEnvelopeStage main_;
  HbEnvelopeStage release_;
};

// The length of a stage. `offset` is the part's, -64..63; the factors for key and velocity are 256 for none.
int HbStageTimeMs(int timeIndex, int offset, int keyFactor, int velocityFactor);

}  // namespace qvl::voice
