// Reads patches, rhythm keys, parts and the system out of the parameter memory. Domain lock.
#pragma once

#include "engine/parts/part_info.h"
#include "engine/voice/settings/tone_settings.h"

namespace qvl::voice {

// What the velocity ranges of the tones are tested with.
enum class VelocityControl { kOff, kOn, kRandom, kCycle };

// Absent ones are switched off or have no wave.
using Tones = std::array<std::optional<ToneSettings>, kToneCount>;

struct PortamentoSettings {
  bool on = false;
  bool onlyLegato = false;
  bool fixedTime = false;  // Else the time is that of an octave.
  bool fromNote = false;   // Else a glide starts where the last one has got to.
  int time = 0;
};

struct PatchSettings {
  int octave = 0;  // Semitones.
  bool mono = false;
  bool legato = false;
  bool legatoRetrigger = false;
  PortamentoSettings portamento;
  VelocityControl velocityControl = VelocityControl::kOff;
  std::array<int, kToneCount> structures{};  // Of a tone with the next; 0 leaves them apart.
  Tones tones;
};

struct RhythmKeySettings {
  bool single = false;  // A stroke cuts the one before.
  bool oneShot = false;
  int muteGroup = 0;
  VelocityControl velocityControl = VelocityControl::kOff;
  Tones waves;
};

// What a performance's part adds to its sound.
struct PartSettings {
  int octave = 0;  // Semitones.
  int coarse = 0;
  int velocityOffset = 0;  // The parameter.
  int output = output_code::kInherit;
  int mfxSlot = 0;
  bool muted = false;
  bool doubles = false;
  FadedRange keyRange;  // Only a multi's part has one.
};

// One oscillator of the solo synthesiser, and the voice that it sounds through. The first is the lower of the pair.
struct SoloSynthForm {
  ToneSettings tone;  // Tuning, filter, level and sends; its wave gives the coarse tune and the gain.
  Oscillator oscillator;
};

struct SoloSynthSettings {
  std::array<SoloSynthForm, 2> forms;
  int levelGain = kUnity;  // Of both.
  int bendRange = 0;       // Up and down.
  // Each voice has a triangle: one rate, and by form a depth of pitch and a scale of cutoff.
  int modulatorRate = 0;  // Of the 65536 steps of a cycle, in a tick.
  std::array<int, 2> modulatorDepths{};
  std::array<int, 2> modulatorScales{};
};

struct SystemVoiceSettings {
  int tune = 0;
  int keyShift = 0;
  bool scaleTuning = false;
  bool keepVoices = false;  // Notes outlive a change of sound.
  std::array<int, kMatrixControlCount> controlSources{};
  // Of the units that share the notes of a channel: how many besides this one, and which this is.
  int unitCount = 0;
  int unitNumber = 0;
};

PatchSettings ReadPatch(const ParameterMemory& memory, const CPrmPartInfo& part);
RhythmKeySettings ReadRhythmKey(const ParameterMemory& memory, const CPrmPartInfo& part, int key);
PartSettings ReadPart(const ParameterMemory& memory, const CPrmPartInfo& part);
SystemVoiceSettings ReadSystem(const ParameterMemory& memory);
SoloSynthSettings ReadSoloSynth(const ParameterMemory& memory);
// The wave that a key of the part's multisample plays, as a tone of its own. None when the key names no wave.
std::optional<ToneSettings> ReadMultisampleKey(const ParameterMemory& memory, const CPrmPartInfo& part, int key);

// From a sensitivity parameter, -63..63, to -200..200. Half way is 100.
int VelSensPercent(int value);

// From an output parameter.
int OutputCode(int value);

}  // namespace qvl::voice
