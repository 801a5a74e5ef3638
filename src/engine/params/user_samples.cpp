/*
 * Links a part to a user sample by number, kept in the part's block descriptor; assigning posts
 * nothing, so the caller follows it with PostChange to inform the voices.
 */
#include "engine/params/user_samples.h"

#include "engine/params/edit_context.h"

namespace qvl {

bool PartSampleEdit::AssignSample(int number) {
  BlockDescriptor* descriptor = context_.memory.GetBlockDescriptor(kind_, part_);
  if (!descriptor || !context_.memory.userSamples().Find(number)) return false;
  descriptor->sampleNumber = number;
  return true;
}

void PartSampleEdit::PostChange() const {
  context_.hub.PostModeEvent({ModeEventKind::kSample, static_cast<uint8_t>(part_), 0, static_cast<uint8_t>(kind_)});
}

const UserSample* PartSampleEdit::QueryWaveInfo() const {
  const BlockDescriptor* descriptor = context_.memory.GetBlockDescriptor(kind_, part_);
  // A stored number outside the list also gives null.
  return descriptor ? context_.memory.userSamples().Find(descriptor->sampleNumber) : nullptr;
}

}  // namespace qvl
