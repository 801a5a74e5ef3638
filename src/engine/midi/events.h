// The events that tell the tasks what changed in the parameter memory.
#pragma once

#include <cstdint>

namespace qvl {

// One block was committed. Unless a line says otherwise, `number` is the part, slot or MFX index of a block that has
// several instances.
enum class ParamEventKind : uint8_t {
  kSoundMode = 0,  // `flags`: sound_mode_change.
  kSystemCommon = 10,
  kSystemMastering = 11,
  kSystemInsert = 12,
  kSystemChannel = 13,
  kSystemController = 14,
  kPerformanceCommon = 15,
  kPerformanceMfx = 16,
  kPerformanceChorus = 17,
  kPerformanceReverb = 18,
  kPerformancePartMidi = 19,
  kPerformancePart = 20,  // `flags`: part_change, as for the multi and set-up parts.
  kPerformancePartExtra = 21,
  kPerformanceController = 22,  // `flags`: slot_change.
  kMultiCommon = 23,
  kMultiMfx = 24,
  kMultiChorus = 25,
  kMultiReverb = 26,
  kMultiPartMidi = 27,
  kMultiPart = 28,
  kSetupHead = 29,
  kSetupPartA = 30,
  kSetupPartB = 31,
  kSetupEffects = 32,
  kSetupPair = 33,
  kSetupTail = 34,
  kSetupSound = 35,
  kPatternHead = 36,
  kPatternStep = 37,  // `entry` is the step.
  kChordForm = 38,
  kRhythmGroup = 39,
  // The blocks of a part's sound: `number` is the part, `entry` the tone or key, `flags` the part kind.
  kPatchCommon = 40,
  kPatchMfx = 41,
  kPatchChorus = 42,
  kPatchReverb = 43,
  kPatchTmt = 44,
  kPatchTone = 45,
  kPatchToneExtra = 46,
  kPatchController = 47,
  kRhythmCommon = 49,
  kRhythmMfx = 50,
  kRhythmChorus = 51,
  kRhythmReverb = 52,
  kRhythmTone = 53,
  kRhythmController = 54,
  kHbHead = 56,
  kHbSystem = 57,   // `flags` is the part kind.
  kHbPart = 58,     // `entry` is the part kind; `flags`: part_change.
  kHbDrumMap = 60,  // `flags` is the part kind.
  // A user multisample: `number` is its table, `entry` its number, and `flags` the key.
  kMultisampleRecord = 64,
  kMultisampleKey = 65,
};

// A whole record was replaced. For a part's sound, `number` is the part and `flags` the part kind.
enum class ModeEventKind : uint8_t {
  kPerformance = 0,
  kMulti = 1,
  kPatch = 2,
  kRhythmSet = 3,
  kHbTone = 5,
  kSample = kHbTone,  // A part's user sample: the same event as a part's HB tone.
  kHbDrumSet = 6,
  kSetup = 7,
  kPatternSlot = 9,
  kChordFormSlot = 10,
  kRhythmGroupSlot = 11,
  kMultisample = 12,
};

template <typename Kind>
struct EngineEvent {
  Kind kind{};
  uint8_t number = 0;  // Byte 1.
  uint8_t entry = 0;   // Byte 2.
  uint8_t flags = 0;   // Byte 3.

  bool operator==(const EngineEvent&) const = default;
};

using ParamEvent = EngineEvent<ParamEventKind>;
using ModeEvent = EngineEvent<ModeEventKind>;

// What a commit of the sound-mode block wrote.
namespace sound_mode_change {
constexpr uint8_t kMode = 0x01;
constexpr uint8_t kPerformanceSelect = 0x02;
constexpr uint8_t kFirstSound = 0x04;
constexpr uint8_t kSecondSound = 0x08;
constexpr uint8_t kRhythmGroup = 0x10;
constexpr uint8_t kArpeggio = 0x20;
constexpr uint8_t kRhythmPattern = 0x40;
constexpr uint8_t kChordForm = 0x80;
}  // namespace sound_mode_change

namespace part_change {
constexpr uint8_t kSelect = 0x01;  // The part names another sound.
constexpr uint8_t kLoad = 0x02;    // That sound has yet to be loaded.
}  // namespace part_change

// Which of its temporary slots a performance chose anew.
namespace slot_change {
constexpr uint8_t kArpeggio = 0x01;
constexpr uint8_t kRhythmGroup = 0x02;
constexpr uint8_t kChordForm = 0x04;
}  // namespace slot_change

enum class ExchangeError : uint8_t { kMalformed = 0, kChecksum = 3 };

}  // namespace qvl
