#pragma once

#include <array>
#include <bitset>

#include "effects/control/effect_rack.h"
#include "engine/midi/events.h"
#include "engine/params/parameter_memory.h"
#include "engine/parts/parts.h"

namespace qvl {

// The effects' view of the parameter memory. It notes which blocks have changed, knows which sound feeds each unit, and
// decides whether a unit is only read again or rebuilt. For the effect task, under the domain lock.
class CEfctPrm {
 public:
  CEfctPrm(fx::EffectRack& rack, const ParameterMemory& memory, const Parts& parts)
      : rack_(rack), memory_(memory), parts_(parts) {}

  // These only take note, so they may come while ApplyChanges() waits for the DSP.
  void OnParamEvent(ParamEvent event);
  void OnModeEvent(ModeEvent event);

  void ApplyChanges();
  void Reset();

  // Gives the effects the mean of the last eight readings. It may run on the audio thread.
  void FollowTempo(int hostTempo);

 private:
  // The units that a sound feeds, in the order of EffectRack::soundUnits().
  enum Unit { kMfx0, kMfx1, kMfx2, kChorus, kReverb, kUnitCount };
  using Units = std::bitset<kUnitCount>;

  // What happened to the sound of one part.
  struct SoundChanges {
    std::bitset<8> reloaded;  // By SoundGroup.
    Units patchBlocks;
    Units rhythmBlocks;
  };

  // The parts of patch mode, or those of the performance.
  struct AreaChanges {
    std::array<SoundChanges, kMaxParts> sounds;
    bool touched = false;  // One of its sounds was reloaded.
  };

  struct EffectChangeFlags {
    bool switches = false;
    bool soundMode = false;
    bool system = false;
    bool mastering = false;
    bool insert = false;
    bool wholePerformance = false;
    bool performanceCommon = false;
    Units performanceBlocks;
    std::array<AreaChanges, 2> areas;  // By part kind.
  };

  AreaChanges* IncomingArea(int partKind);

  void ApplySwitches();
  void UpdatePatchMode();
  void UpdatePerformanceMode();
  void ReloadPerformanceCommon();
  void SetMfxStructure(int structure);

  // `area` is sound_mode::kPatch or sound_mode::kPerformance.
  void Rebuild(int area);
  void ReadEditedBlocks(int area);
  int CurrentSource(int area, int unit) const;
  SoundGroup SourceKind(int area, int source) const;
  ParamBlockRef SourceBlock(int area, int unit) const;
  void Read(int area, int unit);

  fx::EffectRack& rack_;
  const ParameterMemory& memory_;
  const Parts& parts_;
  EffectChangeFlags incoming_;
  EffectChangeFlags changes_;
  int soundMode_ = -1;
  std::array<int, kUnitCount> sources_{};  // A part, counted from 1; 0 is none, and -1 not known.
  std::array<int, 8> tempos_{};
  size_t nextTempo_ = 0;
  bool tempoRead_ = false;  // The first reading fills the ring, so that the effects start at the host's tempo.
};

}  // namespace qvl
