// The temporary parameter memory: the system settings, the performance, and the sound of every part. Everything is
// written through a ParamBlockEdit or a loader, which then posts the event that tells the readers. Domain lock held.
#pragma once

#include <array>
#include <cstdint>

#include "engine/params/hb_part_slot.h"
#include "engine/params/param_block_ref.h"
#include "engine/params/part_kind.h"
#include "engine/params/sound_select.h"
#include "engine/params/user_samples.h"
#include "tables/block_catalogue.h"

namespace qvl {

template <int kSize>
struct MemoryRecord {
  std::array<uint8_t, kSize> bytes{};
  bool edited = false;  // Since it was loaded.
};

// One temporary block.
struct BlockId {
  const ParamBlock* kind;
  int instance = 0;  // Within its record: the MFX, part, step or tone, or a rhythm key less kFirstRhythmKey.
  int number = 0;    // Which record: the part whose sound it is, or the pattern, chord-form or rhythm-group slot.
  int partKind = 0;
};

enum class SoundKind : uint8_t { kNothing, kPatch, kRhythmSet, kHbTone, kHbDrumSet, kMultisample };

// A user multisample by its table and number. Table 0 is none.
struct MultisampleName {
  int table = 0;
  int number = 0;

  bool operator==(const MultisampleName&) const = default;
};

// What one part plays. It always has a patch, a rhythm set and a multisample; the sound kind says which is heard.
struct BlockDescriptor {
  SoundKind soundKind = SoundKind::kNothing;
  MemoryRecord<kPatchRecordSize> patch;
  MemoryRecord<kRhythmRecordSize> rhythmSet;
  MemoryRecord<kMultisampleRecordSize> multisample;
  MultisampleName multisampleSource;  // Where `multisample` was read from, so that edits of that one reach it.
  int hbTone = 0;
  int hbSlot = 0;                                         // Its drum map, or 0.
  std::array<uint8_t, kHbPartBlock.packedSize> hbPart{};  // Its live values.
  int sampleNumber = 0;                                   // Of the user sample that a sample part plays, or 0.
};

class ParameterMemory {
 public:
  static constexpr int kRhythmPatternSlot = 2;  // The two before it are arpeggios.
  static constexpr int kHbSlotCount = 3;

  // Every record starts with its INIT values.
  ParameterMemory();
  ParameterMemory(const ParameterMemory&) = delete;
  ParameterMemory& operator=(const ParameterMemory&) = delete;

  // A part, slot or instance that does not exist gives an absent block.
  ParamBlockRef Select(BlockId id) const;

  // A block of the system, the performance, the multi or the set-up.
  ParamBlockRef Select(const ParamBlock& kind, int instance = 0) const { return Select({&kind, instance}); }
  ParamBlockRef SelectSystem() const { return Select(kSoundModeBlock); }
  ParamBlockRef SelectSystem48() const { return Select(kSystemCommonBlock); }

  // A block of a part's patch, rhythm set or multisample, or its HB part block. The HB system block takes only the
  // kind.
  ParamBlockRef SelectPart(const ParamBlock& kind, int partKind, int part, int tone = 0) const {
    return Select({&kind, tone, part, partKind});
  }
  ParamBlockRef SelectRhythmTone(int partKind, int part, int key) const {
    return SelectPart(kRhythmToneBlock, partKind, part, key - kFirstRhythmKey);
  }

  const UserSamples& userSamples() const { return userSamples_; }
  UserSamples& userSamples() { return userSamples_; }

  // The MFX, chorus or reverb block, of a patch or a rhythm set, that the sounds of the HB set use.
  ParamBlockRef SelectFixed(const ParamBlock& kind) const;

  int GetSoundMode() const;
  SoundSelect GetSoundSelect(int partKind, int part) const;

  // Null for a part that the view does not have.
  const BlockDescriptor* GetBlockDescriptor(int partKind, int part) const;
  BlockDescriptor* GetBlockDescriptor(int partKind, int part);

  const HbPartSlot& GetHbPartSlot(int partKind, int slot) const { return ViewMemoryOf(partKind).hbSlots[slot]; }
  HbPartSlot& GetHbPartSlot(int partKind, int slot) { return ViewMemoryOf(partKind).hbSlots[slot]; }

  // For the edits and loaders: a block's record and its edited mark, each null when there is none.
  struct RecordAccess {
    uint8_t* bytes = nullptr;
    bool* edited = nullptr;
  };
  RecordAccess RecordOf(BlockId id);
  uint8_t* BlockOf(BlockId id);

 private:
  struct ViewMemory {
    std::array<BlockDescriptor, kMaxParts> parts;
    std::array<HbPartSlot, kHbSlotCount> hbSlots;
    MemoryRecord<kHbSystemBlock.packedSize> hbSystem;
  };

  ViewMemory& ViewMemoryOf(int partKind) { return views_[static_cast<int>(ViewOf(partKind))]; }
  const ViewMemory& ViewMemoryOf(int partKind) const { return views_[static_cast<int>(ViewOf(partKind))]; }
  RecordAccess SystemRecordOf(const ParamBlock& kind, int slot);

  MemoryRecord<kSoundModeBlock.packedSize> soundMode_;
  MemoryRecord<kSamplingBlock.packedSize> sampling_;
  MemoryRecord<kMetronomeBlock.packedSize> metronome_;
  MemoryRecord<kSequencerBlock.packedSize> sequencer_;
  MemoryRecord<kSoloSynthBlock.packedSize> soloSynth_;
  MemoryRecord<kDisplayBlock.packedSize> display_;
  MemoryRecord<kSystemRecordSize> system_;
  MemoryRecord<kPerformanceRecordSize> performance_;
  MemoryRecord<kMultiRecordSize> multi_;
  MemoryRecord<kSetupRecordSize> setup_;
  std::array<MemoryRecord<kPatternRecordSize>, 3> patterns_;
  std::array<MemoryRecord<kChordFormRecordSize>, 2> chordForms_;
  std::array<MemoryRecord<kRhythmGroupRecordSize>, 2> rhythmGroups_;
  MemoryRecord<kHbHeadBlock.packedSize> hbHead_;
  std::array<ViewMemory, kViewCount> views_;
  // Only their effect blocks are used.
  std::array<uint8_t, kPatchRecordSize> fixedPatch_{};
  std::array<uint8_t, kRhythmRecordSize> fixedRhythmSet_{};
  UserSamples userSamples_;
};

}  // namespace qvl
