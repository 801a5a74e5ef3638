/*
 * Derives ranges and voice shares from a block's stored values, correcting combinations that do
 * not fit together.
 */
#include "engine/params/param_block_ref.h"

#include <algorithm>

#include "tables/block_catalogue.h"
#include "tables/param_numbers.h"

namespace qvl {

ValuePair ParamBlockRef::GetRangePair(int lowerParam) const {
  const ParamValue lower = Get(lowerParam);
  return {lower, std::max(lower, Get(lowerParam + 1))};
}

VoiceReserves ParamBlockRef::GetVoiceReserves() const {
  constexpr int kReservableVoices = 64;
  const int first = *kind_ == kMultiCommonBlock ? MLTC_VOICE_RESERVE1 : PRFC_VOICE_RESERVE1;
  VoiceReserves reserves{{}, kReservableVoices};
  for (int part = 0; part < kMaxParts; ++part) {
    // Parts are served in order: reserves of 40, 30 and 10 become 40, 24 and 0, with nothing left
    // unreserved.
    reserves.ofPart[part] = std::min(Get(first + part), reserves.unreserved);
    reserves.unreserved -= reserves.ofPart[part];
  }
  return reserves;
}

}  // namespace qvl
