/*
 * Adds up the four control amounts of one multi-effect slot and posts them to the effect task on
 * each service. One part is what voices have left in the shared server context, the other comes
 * from the slot's own controller sources. RouteEffectSlot picks the parameter block and channel
 * for these by sound mode, with SetOfPart finding a part's block, and PartSourceValue reads the
 * controllers.
 */
#include "engine/voice/effect_controls.h"

#include <algorithm>
#include <utility>

#include "engine/voice/servers/modulation.h"
#include "tables/param_numbers.h"

namespace qvl::voice {

static_assert(kMfxSlotCount == fx::kMfxSlotCount);

bool CEMFRTC::Service() {
  const int limit = DestinationLimit(kToMfxControls);
  const std::optional<ControlSet> set = RouteEffectSlot();
  fx::ControlAmounts amounts{};
  for (int control = 0; control < kMatrixControlCount; ++control) {
    // Taking the amount also zeroes it, even when no sources are routed, so the next tick starts
    // from a fresh sum.
    int amount = std::exchange(servers_.effectControls[slot_][control], 0);
    if (set) {
      const int source = set->firstSource + 2 * control;  // Its sensitivity is the next parameter.
      const int sensitivity = ScaleSensitivity(kToMfxControls, set->block[source + 1]);
      amount += sensitivity * PartSourceValue(set->block[source], set->channel) / kFullLevel;
    }
    // The limit applies to the sum, so opposite contributions can cancel before anything is cut
    // off.
    amounts[control] = static_cast<int16_t>(std::clamp(amount, -limit, limit));
  }
  effects_.PostMfxSlotUpdate(slot_, amounts);
  return true;
}

std::optional<CEMFRTC::ControlSet> CEMFRTC::RouteEffectSlot() const {
  constexpr int kSources[] = {PRFC_MFX1_SOURCE, PRFC_MFX2_SOURCE, PRFC_MFX3_SOURCE};
  constexpr int kChannels[] = {PRFC_MFX1_CTRL_CHANNEL, PRFC_MFX2_CTRL_CHANNEL, PRFC_MFX3_CTRL_CHANNEL};

  if (ViewOf(memory_.GetSoundMode()) == PartView::kPatch) {
    // Here slot n belongs to part n, and a slot beyond the last part has no sources.
    if (slot_ >= PartCountOf(sound_mode::kPatch)) return std::nullopt;
    return SetOfPart(sound_mode::kPatch, slot_, memory_.SelectSystem48()[QORC_PART1_CHANNEL + slot_]);
  }
  const ParamBlockRef common = memory_.Select(kPerformanceCommonBlock);
  // A setting of 0 selects the performance's own block, and 3 selects part 2, counted from 0.
  const int part = common[kSources[slot_]] - 1;
  if (part < 0)
    return ControlSet{memory_.Select(kPerformanceMfxBlock, slot_), PRFF_EFX_CTRL1_SRC, common[kChannels[slot_]]};
  return SetOfPart(sound_mode::kPerformance, part, memory_.Select(kPerformancePartBlock, part)[PRFP_CHANNEL]);
}

std::optional<CEMFRTC::ControlSet> CEMFRTC::SetOfPart(int kind, int part, int channel) const {
  switch (parts_.GetPartInfo(kind, part).soundKind()) {
    case SoundKind::kPatch:
      return ControlSet{memory_.SelectPart(kPatchMfxBlock, kind, part), EMPF_EFX_CTRL1_SRC, channel};
    case SoundKind::kRhythmSet:
      return ControlSet{memory_.SelectPart(kRhythmMfxBlock, kind, part), EMRF_EFX_CTRL1_SRC, channel};
    default: return std::nullopt;
  }
}

// The input's controllers add to those of the panel's port, which stay at rest. Without a channel, both do.
int CEMFRTC::PartSourceValue(int source, int channel) const {
  static constexpr TimbreState kResting;
  const auto valueIn = [&](const TimbreState& timbre) {
    return ChannelSourceValue(ResolveSource(source, servers_.system), timbre, timbre.polyPressureMaximum);
  };
  return valueIn(channel < kMidiChannelCount ? parts_.GetTimbreState(channel) : kResting) + valueIn(kResting);
}

}  // namespace qvl::voice
