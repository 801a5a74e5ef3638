/*
 * Decodes control words into the state of the chip's voices, renders the keyed voices a block at a
 * time, and reports to the handler what has ended. The setters write voice state that the next
 * RenderVoiceBlock() passes to render_. Voices point at one another inside voices_, as pitch
 * leader or partner, so its elements must stay where they are.
 */
#include "wavechip/chip.h"

namespace qvl::chip {
namespace {

constexpr int kEventKinds = static_cast<int>(VoiceEvent::kAsgnEnv2) + 1;

// By VoiceEvent.
std::array<bool*, kEventKinds> EndFlags(CZqChipVoice& voice) {
  // The index is the VoiceEvent value, so this list must keep the enum's order.
  return {&voice.wave.ended,
          &voice.wave.pitch.ended,
          &voice.structure.cutoff.ended,
          &voice.structure.resonance.ended,
          &voice.structure.amplitude.ended,
          &voice.mixer.envelopes[0].ended,
          &voice.mixer.envelopes[1].ended};
}

}  // namespace

void CZqChip::SetKey(int voice, bool on) {
  keys_[voice] = on;
  if (!on) RestorePrimary(voice);
}

void CZqChip::ApplyVoiceKeyMask(const KeyMask& wanted) {
  // Needs no bound: each SetKey() removes one difference, and the loop stops once the last is
  // gone.
  for (int voice = 0; keys_ != wanted; ++voice) {
    if (keys_[voice] != wanted[voice]) SetKey(voice, wanted[voice]);
  }
}

void CZqChip::SetReadMode(int voice, uint32_t word) {
  voices_[voice].wave.SetReadMode(word);
  const int distance = !(word & read_mode::kPitchLink) ? 0 : word & read_mode::kLinkTwoBelow ? 2 : 1;
  // A link that would reach below voice 0 is dropped: two below voice 5 is voice 3, two below
  // voice 1 is none.
  voices_[voice].pitchLeader = distance != 0 && distance <= voice ? &voices_[voice - distance].wave : nullptr;
}

void CZqChip::SetStructure(int voice, uint32_t word) {
  using namespace structure_word;
  constexpr double kKeep = 0;
  constexpr double kLimitScales[] = {16, 16, 16, 16, 16, 16, 16, 16, 16, kKeep, kKeep, kKeep, 512, 256, 128, 1};

  CZqChipVoice& own = voices_[voice];
  // A voice that serves as another's partner ignores structure words of its own.
  if (!own.primary) return;
  // Codes 9 to 11 leave the scale as it was; code 13 sets 256.
  if (const double scale = kLimitScales[kLimitScale.Of(word)]; scale != kKeep) own.structure.filter.limitScale = scale;
  own.structure.filter.mode = kFilterMode.Of(word);
  own.structure.type = kType.Of(word);
  own.partner = nullptr;
  if (own.structure.type == CZqChipStructure::kSingle || voice + 1 == kVoiceCount) return;

  own.partner = &voices_[voice + 1];
  own.partner->structure.filter.mode = kPartnerFilterMode.Of(word);
  // A partner can't lead a pair of its own, so pairs don't chain.
  own.partner->partner = nullptr;
  own.partner->primary = false;
}

void CZqChip::SetSend(int voice, int send, uint32_t word) {
  const int bus = send_word::kBus.Of(word);
  voices_[voice].mixer.levels[send] = send_word::kLevel.Of(word) * kQ15;
  voices_[voice].mixer.buses[send] = bus < kBusCount ? buses_[bus] : nullptr;
}

void CZqChip::RenderVoiceBlock() {
  if (keys_.none()) return;
  std::array<CZqChipVoice*, kVoiceCount> keyed;
  size_t count = 0;
  for (int n = 0; n < kVoiceCount; ++n) {
    if (keys_[n]) keyed[count++] = &voices_[n];
  }
  render_({keyed.data(), count});
  ReportVoiceEvents({keyed.data(), count});
}

void CZqChip::ReportVoiceEvents(Voices keyed) {
  constexpr int kFirstAssignable = static_cast<int>(VoiceEvent::kAsgnEnv1);

  // The handler may change any voice, so all of the block's events are found before the first is reported.
  std::array<CZqChipVoice*, kEventKinds> raisedBy{};
  for (CZqChipVoice* voice : keyed) {
    const auto flags = EndFlags(*voice);
#pragma GCC unroll 8
    for (int kind = 0; kind < kEventKinds; ++kind) {
      // One voice a kind is reported, the highest-numbered: if waves have ended in voices 3 and 9,
      // 9 is reported and 3 keeps its flag for a later block. Assignable envelopes count only in
      // primary voices.
      if (*flags[kind] && (voice->primary || kind < kFirstAssignable)) raisedBy[kind] = voice;
    }
  }
  for (int kind = 0; handler_ && kind < kEventKinds; ++kind) {
    if (raisedBy[kind]) handler_->OnChipInterrupt(VoiceEvent{kind}, static_cast<int>(raisedBy[kind] - voices_.data()));
  }
  // An assignable envelope goes on reporting until its next control word.
  for (int kind = 0; kind < kFirstAssignable; ++kind) {
    if (raisedBy[kind]) *EndFlags(*raisedBy[kind])[kind] = false;
  }
}

}  // namespace qvl::chip
