// The sources and destinations of a patch's controller matrix, numbered as its parameters are. Any thread.
#pragma once

namespace qvl::voice {

inline constexpr int kMatrixControlCount = 4;

// Below kBend a source is a controller number, except that 0 and 32 are off.
namespace source {
constexpr int kBend = 96;
constexpr int kAftertouch = 97;
constexpr int kSystemControl1 = 98;  // To 101.
constexpr int kVelocity = 102;
constexpr int kKeyFollow = 103;
constexpr int kTempo = 104;
constexpr int kLfo1 = 105;
constexpr int kPitchEnvelope = 107;
constexpr int kFilterEnvelope = 108;
constexpr int kAmplitudeEnvelope = 109;
}  // namespace source

enum LfoTarget { kLfoPitch, kLfoFilter, kLfoAmplitude, kLfoPan, kLfoTargetCount };

enum Destination : int {
  kToNothing,
  kToPitch,
  kToCutoff,
  kToResonance,
  kToLevel,
  kToPan,
  kToDrySend,
  kToChorusSend,
  kToReverbSend,
  kToLfoDepths,                                      // By target, and within that by LFO.
  kToLfoRates = kToLfoDepths + 2 * kLfoTargetCount,  // By LFO.
  kToPitchTimes = kToLfoRates + 2,                   // Attack, decay and release.
  kToFilterTimes = kToPitchTimes + 3,
  kToAmplitudeTimes = kToFilterTimes + 3,
  kToToneMix = kToAmplitudeTimes + 3,
  kToAlternationDepth,
  kToMfxControls,
  kToTime = kToMfxControls + 4,  // Paces the tempo tracker of a doubled voice.
  kDestinationCount,
};

// The most that a destination is moved, by one route or by all together.
int DestinationLimit(int destination);

// What a source of kFullLevel contributes with an amount of -63..63.
int ScaleSensitivity(int destination, int amount);

// The swing that an LFO's depth parameter, -63..63, gives.
int LfoDepth(int target, int depth);

}  // namespace qvl::voice
