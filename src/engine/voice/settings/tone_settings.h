// One tone of a patch, or one wave of a rhythm key, in the units that a voice computes with. What the patch or the key
// adds to all of its tones is folded in, so a voice needs nothing else of its sound.
#pragma once

#include <array>
#include <boost/container/static_vector.hpp>
#include <optional>

#include "engine/voice/common/curves.h"
#include "engine/voice/frame.h"
#include "engine/voice/settings/matrix.h"

namespace qvl::voice {

struct EnvelopeShape {
  int depth = 0;                // What the full level is worth. The amplitude has none.
  std::array<int, 5> levels{};  // Within kFullLevel either way.
  std::array<int, 4> times{};   // Time parameters.
  int attackTimeSens = 0;       // These three are -100..100.
  int releaseTimeSens = 0;
  int timeKeyFollow = 0;
  int velocitySens = 0;  // -200..200
  int velocityCurve = 0;

  bool operator==(const EnvelopeShape&) const = default;
};

struct EnvelopeBlock {
  EnvelopeShape pitch, filter, amplitude;
  int attackOffset = 0;
  int releaseOffset = 0;
  int velocityOffset = 0;
  bool reportsLoudness = false;  // Then the quietest note is stolen first, and not the oldest.

  bool operator==(const EnvelopeBlock&) const = default;
};

enum class LfoWave {
  kSine,
  kTriangle,
  kSawUp,
  kSawDown,
  kSquare,
  kSmoothRandom,
  kBendUp,
  kBendDown,
  kTrapezoid,
  kSampleAndHold,
  kChaos,
  kVaryingSine,
  kSteps,
  kJoinedSteps,
};

enum class LfoFade { kIn, kOut, kInAfterRelease, kOutAfterRelease };

struct LfoRecord {
  static constexpr int kCycleEveryTick = 0xFFFF;

  LfoWave wave = LfoWave::kSine;
  int offset = 0;
  int rate = 0;        // Of the 65536 steps of a cycle, in a tick.
  int syncPeriod = 0;  // In engine clock ticks; 0 runs free.
  int detune = 0;
  bool keyTrigger = false;
  LfoFade fade = LfoFade::kIn;
  int delayTime = 0;
  int fadeTime = 0;
  int delayKeyFollow = 0;
  std::array<int, kLfoTargetCount> depths{};
  std::array<int16_t, 16> steps{};
};

// A source is one of the chip's own, numbered from 1 by `left`, which reads no wave memory.
enum class WaveGroup { kInternal, kExpansion, kSample, kMultisample, kSource };

struct WaveRecord {
  WaveGroup group = WaveGroup::kInternal;
  int groupId = 0;
  int left = 0;
  int right = 0;  // 0 is mono.
  bool tempoSync = false;
  int gain = 0;
  int keyFollow = 0;  // Pitch for each key.
  int coarse = 0;     // Semitones.
};

struct MatrixRoute {
  int control;
  Destination destination;
  int sensitivity;

  bool operator==(const MatrixRoute&) const = default;
};

struct ModulationSettings {
  bool receivesBend = true;
  bool receivesExpression = true;
  bool followsPan = true;
  int bendUp = 0;
  int bendDown = 0;
  std::array<int, kMatrixControlCount> sources{};
  boost::container::static_vector<MatrixRoute, 16> routes;

  bool operator==(const ModulationSettings&) const = default;
};

struct HoldMode {
  bool sustains = false;  // Else the envelopes run through, whatever the key does.
  bool receivesHold = false;
  bool redamper = false;
};

struct ToneDelay {
  enum class Mode {
    kNone,
    kNormal,       // The release is as late as the start.
    kHold,         // A key that comes up first is not heard.
    kKeyOff,       // The time counts from the key's release.
    kKeyOffDecay,  // Likewise, but the amplitude envelope has been running since the key went down.
  };

  int Milliseconds(int tempo) const;

  Mode mode = Mode::kNone;
  int time = 0;  // The parameter: a time, or from 128 on a note length.
};

struct EffectSends {
  int chorus = 0;
  int reverb = 0;
};

// Levels and sends are 7-bit parameters; pans count from the centre.
struct ToneSettings {
  bool Plays(int key, int velocity) const {
    return keyRange.Reaches(key) && (!velocityRange || velocityRange->Reaches(velocity));
  }

  FadedRange keyRange;
  std::optional<FadedRange> velocityRange;
  std::optional<FadedRange> matrixRange;  // The same range, when the matrix plays it in place of the velocity.
  HoldMode hold;
  ToneDelay delay;

  WaveRecord wave;
  int alternationCount = 0;
  int alternationDepth = 0;
  int booster = 0;
  int sourceTarget = 0;  // For a source of the chip: the value that it glides to.

  int fine = 0;
  int randomPitch = 0;
  int stretch = 0;
  int analogFeel = 0;

  FilterType filterType = FilterType::kOff;
  int cutoff = 0;
  int cutoffOffset = 0;
  int cutoffKeyFollow = 0;
  int cutoffSens = 0;
  int cutoffCurve = 0;
  int resonance = 0;
  int resonanceOffset = 0;
  int resonanceSens = 0;

  int level = 0;
  int gain = kUnity;  // The level of the patch, or those of the rhythm set and the wave.
  int biasPosition = kMiddleC;
  int biasBelow = 0;  // Per cent an octave.
  int biasAbove = 0;

  int pan = 0;
  int randomPan = 0;
  int alternatePan = 0;
  int panKeyFollow = 0;

  int output = output_code::kOutputA;
  int drySend = 0;
  EffectSends sendsThroughMfx;
  EffectSends directSends;

  EnvelopeBlock envelopes;
  ModulationSettings modulation;
  std::optional<std::array<LfoRecord, 2>> lfos;
};

}  // namespace qvl::voice
