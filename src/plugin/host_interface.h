// The binary interface between a VST 2.4 host and this instrument on x86-64: the records that cross it and the numbers
// of its calls. Only what the instrument uses is named.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvl::vst {

struct Effect;

// The shape of both the plug-in's dispatcher and the host's callback.
using Dispatcher = intptr_t (*)(Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
using EntryPoint = Effect* (*)(Dispatcher host);

inline constexpr int32_t kMagic = 0x56737450;
inline constexpr int32_t kInterfaceVersion = 2400;
inline constexpr int32_t kCategoryInstrument = 2;

enum EffectFlag : int32_t { kHasEditor = 1, kCanReplace = 16, kStateIsChunk = 32, kIsInstrument = 256 };

// What the entry point returns; the host reaches the plug-in through it alone.
struct Effect {
  int32_t magic;
  Dispatcher dispatcher;
  void (*processAccumulating)(Effect*, float** inputs, float** outputs, int32_t frames);
  void (*setParameter)(Effect*, int32_t index, float value);
  float (*getParameter)(Effect*, int32_t index);
  int32_t programCount;
  int32_t parameterCount;
  int32_t inputCount;
  int32_t outputCount;
  int32_t flags;
  intptr_t reserved[2];
  int32_t initialDelay;
  int32_t unused[2];
  float ioRatio;  // Always 1.
  void* object;   // The plug-in's own.
  void* user;     // The host's own.
  int32_t uniqueId;
  int32_t version;
  void (*processReplacing)(Effect*, float** inputs, float** outputs, int32_t frames);
  void (*processDoubleReplacing)(Effect*, double** inputs, double** outputs, int32_t frames);
  char zeros[56];
};
static_assert(sizeof(Effect) == 192 && offsetof(Effect, flags) == 56 && offsetof(Effect, object) == 96 &&
              offsetof(Effect, processReplacing) == 120);

// Calls from the host to the plug-in's dispatcher.
enum EffectOpcode : int32_t {
  kOpen = 0,
  kClose = 1,  // The plug-in then deletes itself.
  kSetProgram = 2,
  kGetProgram = 3,
  kSetProgramName = 4,
  kGetProgramName = 5,
  kGetParameterLabel = 6,
  kGetParameterDisplay = 7,
  kGetParameterName = 8,
  kSetSampleRate = 10,  // opt
  kSetBlockSize = 11,   // value
  kSetRunning = 12,     // value: 0 suspends, 1 resumes
  kGetEditorRect = 13,  // ptr receives an EditorRect*
  kOpenEditor = 14,     // ptr is the parent window
  kCloseEditor = 15,
  kEditorIdle = 19,
  kGetChunk = 23,       // ptr receives a pointer to the bytes; returns their count
  kSetChunk = 24,       // value is the size
  kProcessEvents = 25,  // ptr is an EventList
  kCanBeAutomated = 26,
  kGetIndexedProgramName = 29,
  kGetOutputProperties = 34,  // ptr is a PinProperties
  kGetCategory = 35,
  kGetEffectName = 45,
  kGetVendorName = 47,
  kGetProductName = 48,
  kGetVendorVersion = 49,
  kVendorSpecific = 50,
  kCanDo = 51,
  kGetInterfaceVersion = 58,
  kEditorKeyDown = 59,
  kEditorKeyUp = 60,
};

// Calls from the plug-in to the host's callback.
enum HostOpcode : int32_t {
  kHostAutomate = 0,
  kHostVersion = 1,
  kHostWantMidi = 6,
  kHostGetTime = 7,        // value is the TimeFlag filter; returns a TimeInfo*
  kHostResizeEditor = 15,  // index is the width, value the height
  kHostUpdateDisplay = 42,
  kHostBeginEdit = 43,
  kHostEndEdit = 44,
};

struct EditorRect {
  int16_t top, left, bottom, right;
};

inline constexpr int32_t kPinIsStereo = 2;

// The head of the host's record, which goes on beyond these fields.
struct PinProperties {
  char label[64];
  int32_t flags;
};

inline constexpr int32_t kMidiEventType = 1;

// Events of every type begin with the same three fields.
struct MidiEvent {
  int32_t type = kMidiEventType;
  int32_t size = sizeof(MidiEvent);
  int32_t frameOffset = 0;
  int32_t flags = 0;
  int32_t noteLength = 0;
  int32_t noteOffset = 0;
  uint8_t bytes[4] = {};
  uint8_t unused[4] = {};
};
static_assert(sizeof(MidiEvent) == 32 && offsetof(MidiEvent, bytes) == 24);

// A header, directly followed in memory by `count` pointers to events.
struct EventList {
  int32_t count;
  intptr_t reserved;

  const MidiEvent* const* Events() const { return reinterpret_cast<const MidiEvent* const*>(this + 1); }
};
static_assert(sizeof(EventList) == 16);

enum TimeFlag : int32_t {
  kTransportPlaying = 1 << 1,
  kLoopActive = 1 << 2,
  kTransportRecording = 1 << 3,
  kMusicalPositionValid = 1 << 9,
  kTempoValid = 1 << 10,
  kLoopValid = 1 << 12,
};

struct TimeInfo {
  double samplePosition;
  double sampleRate;
  double nanoseconds;
  double musicalPosition;  // This and the other positions are in quarter notes.
  double tempo;
  double barStart;
  double loopStart;
  double loopEnd;
  int32_t unused[5];
  int32_t flags;
};
static_assert(offsetof(TimeInfo, flags) == 84);

}  // namespace qvl::vst
