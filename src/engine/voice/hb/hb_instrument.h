// What an HB tone is made of: a few partials, each one wave with its own envelopes and LFOs. Constant data; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/voice/common/curves.h"
#include "engine/voice/hb/hb_lfo.h"

namespace qvl::voice {

// Times are indexes of HbTimeMs. What a level means is said where the shape is used.
struct HbEnvelopeShape {
  std::array<int, 4> times{};
  std::array<int, 4> levels{};
  int release = 0;
  int startLevel = 0;
  int keyFollow = 0;  // -100..100, as for a patch; 100 halves the times with each octave up.
  // The percentage by which the softest note lengthens the first stage, and the loudest shortens it.
  int velocityFollow = 0;
  // For pitch and cutoff, the percentage by which the softest note shrinks every level; the loudest keeps them.
  int velocityDepth = 0;
};

enum class HbFilterType : uint8_t { kLowPass, kBandPass, kHighPass, kNone };

struct HbFilterSettings {
  HbFilterType type = HbFilterType::kNone;
  int cutoff = 127;
  int damping = 32;          // See HbResonance.
  int keyFollow = 0;         // Cutoff steps for each octave above middle C.
  int velocitySens = 0;      // Cutoff steps that the softest note loses.
  HbEnvelopeShape envelope;  // In cutoff steps.
};

// The velocities that a partial answers, and its level, 0..127, at either end. The bounds may stand in either order.
struct HbVelocityWindow {
  int lower = 1;
  int upper = 127;
  int lowerLevel = 127;
  int upperLevel = 127;
  int levelCurve = 0;  // How the level moves between the ends: see HbLevelCurve.
  // How loud the partial plays each velocity: one of the curves of VelocityCurve, or none for the velocity itself.
  int velocityCurve = kNoVelocityCurve;
};

struct HbPartial {
  int wave = 1;    // Of the internal image.
  int level = 82;  // HB waves play 12 dB up, and this is as loud as a patch tone at full level.
  int pan = 0;
  HbVelocityWindow window;
  int delay = 0;           // A time index.
  int delayKeyFollow = 0;  // -100..100, as for an envelope's times.
  bool soundsOnRelease = false;

  int keyFollow = 10;  // In tenths of a semitone for each key.
  int coarse = 0;
  int fine = 0;  // Cents.
  int randomPitch = 0;
  HbEnvelopeShape pitch;  // In cents.

  int tuning = 0;  // A row of HbTuningOffset.

  HbFilterSettings filter;
  HbEnvelopeShape amplitude;  // Levels of 0..127.
  int levelKeyCurve = 0;      // Of HbKeyCurve, weighted by the depth, 0..127.
  int levelKeyDepth = 0;
  std::array<HbLfoSettings, 2> lfos;
};

inline constexpr size_t kMaxHbPartials = 4;

// Empty for a number outside the catalogue.
std::span<const HbPartial> GetHbTone(int tone);

// The level, 1..127, of a partial that answers this velocity.
std::optional<int> PartialVelocityWindow(const HbVelocityWindow& window, int velocity);

// The velocity, 1..127, that sets the partial's level.
int CurvedVelocity(const HbVelocityWindow& window, int velocity);

struct HbWavePitch {
  int splitKey;  // Chooses the sample.
  int pitch;
};

// `scaleCents` is the part's scale tuning for the key.
HbWavePitch HbPitchOfKey(const HbPartial& partial, int key, int scaleCents);

}  // namespace qvl::voice
