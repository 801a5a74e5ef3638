/*
 * Fills a table with one channel for each part of the live view, which ForEachPartOn scans; an
 * edited switch or channel counts only after the next Rebind.
 */
#include "engine/parts/part_handlers.h"

#include "tables/param_numbers.h"

namespace qvl {

void PartHandlers::BuildPartHandlers(int soundMode) {
  soundMode_ = soundMode;
  Rebind(soundMode);
}

void PartHandlers::Rebind(int kind) {
  if (ViewOf(kind) != ViewOf(soundMode_)) return;
  // Entries past the view's part count become kNone, which clears what a larger view left there.
  for (int part = 0; part < kMaxParts; ++part) channels_[part] = part < PartCountOf(kind) ? ChannelOf(part) : kNone;
}

int PartHandlers::ChannelOf(int part) const {
  switch (ViewOf(soundMode_)) {
    case PartView::kPatch: return memory_.SelectSystem48()[part == 0 ? QORC_PART1_CHANNEL : QORC_PART2_CHANNEL];
    case PartView::kMulti: {
      const ParamBlockRef block = memory_.Select(kMultiPartBlock, part);
      return block[MLTP_SW] && block[MLTP_PORT1_SW] ? block[MLTP_CHANNEL] : kNone;
    }
    case PartView::kGpi: {
      const ParamBlockRef block = memory_.Select(kSetupSoundBlock, part);
      // The setup's parts must also have port 0 selected to be heard.
      return block[GPIP_SW] && block[GPIP_PORT1_SW] && block[GPIP_PORT_SELECT] == 0 ? block[GPIP_CHANNEL] : kNone;
    }
    default: {
      const ParamBlockRef block = memory_.Select(kPerformancePartBlock, part);
      return block[PRFP_SW] ? block[PRFP_CHANNEL] : kNone;
    }
  }
}

}  // namespace qvl
