/*
 * Builds the parts of each view and finds them by kind and number. Each part keeps a reference to
 * its block descriptor, so the parameter memory must exist first and outlive the parts. The
 * vectors grow only in the constructor, so references from GetPartInfo stay valid.
 */
#include "engine/parts/parts.h"

#include <utility>

#include "engine/params/edit_context.h"

namespace qvl {

Parts::Parts(EditContext& context) : context_(context) {
  for (const int kind : kPartKinds) {
    auto& view = views_[static_cast<int>(ViewOf(kind))];
    for (int part = 0; part < PartCountOf(kind); ++part) {
      view.emplace_back(context, kind, part, *context.memory.GetBlockDescriptor(kind, part));
    }
  }
  for (auto& timbres : timbres_) {
    for (uint8_t channel = 0; channel < kMidiChannelCount; ++channel) timbres[channel].channel = channel;
  }
}

const CPrmPartInfo& Parts::GetPartInfo(int kind, int part) const {
  const auto& view = views_[static_cast<int>(ViewOf(kind))];
  // In patch mode part 1 gives the second part and any other number the first. Elsewhere numbers
  // wrap: with sixteen parts, 17 gives part 1.
  return view[ViewOf(kind) == PartView::kPatch ? part == 1 : part % view.size()];
}

CPrmPartInfo& Parts::GetPartInfo(int kind, int part) {
  return const_cast<CPrmPartInfo&>(std::as_const(*this).GetPartInfo(kind, part));
}

SoundGroup Parts::GetPartSoundKind(int kind, int part) const {
  // Unlike GetPartInfo, this does not wrap: a number outside the view has no sound.
  if (part < 0 || part >= PartCountOf(kind)) return SoundGroup::kNone;
  const SoundGroup group =
      ClassifySoundSource(ResolveSoundSelect(context_.memory.GetSoundSelect(kind, part), context_.waves));
  if (group != SoundGroup::kPatchOrRhythmSet) return group;
  // A source that fits both is a rhythm set on the drum part and a patch on the others.
  return part == kDrumPart ? SoundGroup::kRhythmSet : SoundGroup::kPatch;
}

}  // namespace qvl
