// From bank select and program number to the place where a sound is kept, and back. Any thread.
#pragma once

#include <cstdint>

namespace qvl {

namespace chip {
class WaveRomSpace;
}

namespace bank_msb {
constexpr uint8_t kFirstOwn = 0x40;  // Lower numbers are variations of the HB sound set.
constexpr uint8_t kSample = 0x40;
constexpr uint8_t kCardSample = 0x41;
constexpr uint8_t kUserSound = 0x50;
constexpr uint8_t kPresetSound = 0x51;
constexpr uint8_t kPerformance = 0x55;
constexpr uint8_t kRhythmSet = 0x56;
constexpr uint8_t kPatch = 0x57;
constexpr uint8_t kGm2Drums = 0x78;
constexpr uint8_t kGm2Melodic = 0x79;
constexpr uint8_t kNoSound = 0x7F;

// The banks in which a part with a drum map finds a drum set.
constexpr bool CanSelectDrumSet(int msb) { return msb < kFirstOwn || msb == kGm2Drums; }
}  // namespace bank_msb

constexpr uint8_t kFirstPresetBankLsb = 0x40;

struct SoundSelect {
  uint8_t program = 0;
  uint8_t bankMsb = 0;
  uint8_t bankLsb = 0;
  uint8_t drumMap = 0;  // 0 for a melodic part.

  bool operator==(const SoundSelect&) const = default;
};

enum class SourceType : uint8_t {
  kUserPerformance = 0,
  kUserPatch = 1,
  kUserRhythmSet = 2,
  kCardPerformance = 3,  // The second set of user memories.
  kCardPatch = 4,
  kCardRhythmSet = 5,
  kPresetPerformance = 6,
  kPresetPatch = 7,
  kPresetRhythmSet = 8,
  kExpansionPatch = 11,
  kExpansionRhythmSet = 12,
  kUserSound = 13,  // A patch or a rhythm set, as the part decides.
  kPresetSound = 14,
  kHbTone = 16,
  kHbDrumSet = 17,
  kUserMultisample = 18,
  kCardMultisample = 19,
  kSample = 20,
  kCardSample = 21,
  kNone = 22,
};

struct SoundSource {
  SourceType type = SourceType::kNone;
  uint8_t bank = 0;
  uint16_t index = 0;  // From 1.

  bool operator==(const SoundSource&) const = default;
};

enum class SoundGroup : uint8_t {
  kPerformance = 0,
  kPatch = 1,
  kRhythmSet = 2,
  kPatchOrRhythmSet = 3,
  kHbTone = 4,
  kHbDrumSet = 5,
  kMultisample = 6,
  kNone = 7,
};

// The banks of the expansions are searched before the built-in ones.
SoundSource ResolveSoundSelect(SoundSelect select, const chip::WaveRomSpace& waves);
SoundGroup ClassifySoundSource(SoundSource source);
// A source that no select names gives bank_msb::kNoSound.
SoundSelect EncodeSoundSelect(SoundSource source, uint8_t drumMap, const chip::WaveRomSpace& waves);

}  // namespace qvl
