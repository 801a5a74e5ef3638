// What a voice hands to the tone-generator driver: a set-up at its start, and a frame then and on every tick.
#pragma once

#include <array>
#include <optional>

#include "engine/voice/common/units.h"
#include "wavechip/wave_records.h"

namespace qvl::voice {

// Where the dry signal goes. The low four bits are the destination.
namespace output_code {
constexpr int kOutputA = 0;
constexpr int kFirstMfx = 4;  // Then 8 and 12.
constexpr int kDestinationMask = 0x0F;
constexpr int kLeftOnly = 0x10;
constexpr int kRightOnly = 0x20;
constexpr int kInherit = 255;  // In settings only: the patch decides for the part, the tone for the patch.

// The multi-effect slot that a code leads to, or -1.
constexpr int MfxSlotOf(int code) { return (code & kDestinationMask) / kFirstMfx - 1; }

// Settings name the first multi-effect, and the part chooses the slot.
constexpr int WithMfxSlot(int code, int slot) { return code == kFirstMfx ? kFirstMfx * (slot + 1) : code; }
}  // namespace output_code

// The last is a low shelf that the resonance raises. Only the solo synthesiser's second oscillator has it.
enum class FilterType { kOff, kLowPass, kBandPass, kHighPass, kPeaking, kLowPass2, kLowPass3, kGain };

enum class LoopKind : uint8_t { kForwardLoop, kForwardOneShot, kReverseLoop, kReverseOneShot, kOther };

// How a doubled voice keeps a wave in time. The records of the wave images have none of this and get the defaults,
// with which the twin stays silent.
struct TrackedWave {
  uint16_t tempo = 0;         // In hundredths of a beat per minute; 0 is none.
  uint8_t crossfadeForm = 3;  // From 0, a cut, to 9, the slowest.
  LoopKind loopKind = LoopKind::kOther;
  bool twoVoice = false;   // The channels of a stereo wave are corrected together.
  bool exactRate = false;  // No correction while it plays at its own pitch and tempo.
};

struct WaveSample {
  chip::SampleRecord record;
  int bank = 0;  // The image's first address, in MiB.
  bool tempoSynced = false;
  TrackedWave tracked = {};
};

// One of the chip's own sources, which read no wave memory. Its shape's value goes to the loop fraction register.
struct Oscillator {
  bool secondShape = false;
  int source = 0;
  uint32_t value = 0;
  bool glides = false;  // Starts at the frame's source target, and follows it a sixteenth of the way each tick.
};

struct WaveChoice {
  int pitch = 0;                                     // That of the key played: 60000 is middle C.
  int gain = 0;                                      // In steps of 6 dB, -1 to 2.
  std::array<std::optional<WaveSample>, 2> samples;  // Left, and right for a stereo voice. Without one it is silent.
  std::optional<Oscillator> oscillator = {};         // In place of the samples.
};

struct VoiceSetUp {
  int output = output_code::kOutputA;
  int alternationCount = 0;  // FXM: passes of 2 ms on each of two pitches; 0 is off.
  int pairGainShift = 0;     // The booster.
  FilterType filterType = FilterType::kOff;
  WaveChoice wave;
};

// The chip goes in a straight line to `value`. Times above one tick mean that it stays at `start` for now.
struct Ramp {
  void Shift(int offset) {
    start += offset;
    value += offset;
  }

  int start = 0;  // Only when a sound starts.
  int value = 0;
  int milliseconds = 0;
};

// The part's controllers, in 7 bits but for the bend, which is a pitch. The defaults are neutral.
struct ControlRecord {
  int bend = 0;
  int volume = 100;
  int expression = kMaxData;
  int pan = kCentre;
  int drySend = kMaxData;
  int chorusSend = kMaxData;
  int reverbSend = kMaxData;
};

// The tone's own values. The driver limits them.
struct ToneRecord {
  int pitch = 0;
  int cutoff = 0;          // 0..127
  int resonance = 0;       // 0..127
  int cutoffOffset = 0;    // About 110 to a step of `cutoff`, like the filter ramp.
  int level = 0;           // A gain, up to 2.
  int rangeGain = kUnity;  // From the key and velocity ranges.
  int pan = 0;             // -64..63
  int drySend = 0;         // Gains.
  int chorusSend = 0;
  int reverbSend = 0;
  int alternationDepth = 0;  // 0..16
  int timeControl = 0;       // Paces a tracked wave: 128 doubles its tempo.
  int sourceTarget = 0;      // Where a gliding source's value heads.
};

struct VoiceFrame {
  Ramp pitch;
  Ramp filter;
  Ramp amplitude;
  int pan = 0;  // Added to the tone's.
  ControlRecord control;
  ToneRecord tone;
};

}  // namespace qvl::voice
