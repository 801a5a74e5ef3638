#include "wavechip/chip.h"

namespace qvl::chip {

void CZqChip::SetKey(int voice, bool on) {
  keys_[voice] = on;
  if (!on) RestorePrimary(voice);
}

void CZqChip::ApplyVoiceKeyMask(const KeyMask& wanted) {
  for (int voice = 0; keys_ != wanted; ++voice) {
    if (keys_[voice] != wanted[voice]) SetKey(voice, wanted[voice]);
  }
}

void CZqChip::SetReadMode(int voice, uint32_t word) {
  voices_[voice].wave.SetReadMode(word);
  const int distance = !(word & read_mode::kPitchLink) ? 0 : word & read_mode::kLinkTwoBelow ? 2 : 1;
  voices_[voice].pitchLink = distance <= voice ? distance : 0;
}

void CZqChip::SetStructure(int voice, uint32_t word) {
  using namespace structure_word;
  constexpr double kKeep = 0;
  constexpr double kLimitScales[] = {16, 16, 16, 16, 16, 16, 16, 16, 16, kKeep, kKeep, kKeep, 512, 256, 128, 1};

  CZqChipVoice& own = voices_[voice];
  if (!own.primary) return;
  if (const double scale = kLimitScales[kLimitScale.Of(word)]; scale != kKeep) own.structure.filter.limitScale = scale;
  own.structure.filter.mode = kFilterMode.Of(word);
  own.structure.type = kType.Of(word);
  own.paired = own.structure.type != CZqChipStructure::kSingle && voice + 1 < kVoiceCount;
  if (!own.paired) return;

  CZqChipVoice& partner = voices_[voice + 1];
  partner.structure.filter.mode = kPartnerFilterMode.Of(word);
  partner.paired = partner.primary = false;
}

void CZqChip::SetSend(int voice, int send, uint32_t word) {
  const int bus = send_word::kBus.Of(word);
  voices_[voice].mixer.levels[send] = send_word::kLevel.Of(word) * kQ15;
  voices_[voice].mixer.buses[send] = bus < kBusCount ? buses_[bus] : nullptr;
}

void CZqChip::RenderVoiceBlock() {
  for (int n = 0; n < kVoiceCount; ++n) {
    if (!keys_[n]) continue;
    StepControls(n);
    voices_[n].wave.Read();
  }
  for (int n = 0; n < kVoiceCount; ++n) {
    CZqChipVoice& voice = voices_[n];
    if (!keys_[n] || !voice.primary) continue;
    const Block out = voice.paired
                          ? voice.structure.Process(voice.wave.out, voices_[n + 1].structure, voices_[n + 1].wave.out)
                          : voice.structure.Process(voice.wave.out);
    if (!voice.mixer.IsSilent()) voice.mixer.Mix(out);
  }
  ReportVoiceEvents();
}

void CZqChip::StepControls(int n) {
  CZqChipVoice& voice = voices_[n];
  if (voice.pitchLink == 0) {
    voice.wave.pitch.Step();
  } else {
    const CZqChipWG& leader = voices_[n - voice.pitchLink].wave;
    voice.wave.pitch.out = leader.pitch.out;
    voice.wave.loopRate = leader.loopRate;
  }
  voice.structure.cutoff.Step();
  voice.structure.resonance.Step();
  voice.structure.amplitude.Step();
  if (!voice.primary) return;
  for (CZqChipEnvAsgn& envelope : voice.mixer.envelopes) envelope.Step(voice.mixer.levels);
}

bool& CZqChip::EndFlag(VoiceEvent event, int n) {
  CZqChipVoice& voice = voices_[n];
  switch (event) {
    case VoiceEvent::kWave: return voice.wave.ended;
    case VoiceEvent::kPitch: return voice.wave.pitch.ended;
    case VoiceEvent::kEnv1: return voice.structure.cutoff.ended;
    case VoiceEvent::kEnv2: return voice.structure.resonance.ended;
    case VoiceEvent::kEnv3: return voice.structure.amplitude.ended;
    case VoiceEvent::kAsgnEnv1: return voice.mixer.envelopes[0].ended;
    case VoiceEvent::kAsgnEnv2: break;
  }
  return voice.mixer.envelopes[1].ended;
}

void CZqChip::ReportVoiceEvents() {
  constexpr int kNone = -1;
  const auto isAssignable = [](VoiceEvent event) { return event >= VoiceEvent::kAsgnEnv1; };

  // The handler may change any voice, so all of the block's events are found before the first is reported.
  std::array<int, kEventKinds> raisedBy;
  raisedBy.fill(kNone);
  for (int n = 0; n < kVoiceCount; ++n) {
    if (!keys_[n]) continue;
    for (int kind = 0; kind < kEventKinds; ++kind) {
      const VoiceEvent event{kind};
      if (EndFlag(event, n) && (voices_[n].primary || !isAssignable(event))) raisedBy[kind] = n;
    }
  }
  for (int kind = 0; kind < kEventKinds; ++kind) {
    if (handler_ && raisedBy[kind] != kNone) handler_->OnChipInterrupt(VoiceEvent{kind}, raisedBy[kind]);
  }
  // An assignable envelope goes on reporting until its next control word.
  for (int kind = 0; kind < kEventKinds; ++kind) {
    if (raisedBy[kind] != kNone && !isAssignable(VoiceEvent{kind})) EndFlag(VoiceEvent{kind}, raisedBy[kind]) = false;
  }
}

}  // namespace qvl::chip
