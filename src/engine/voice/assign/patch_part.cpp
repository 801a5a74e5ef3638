#include "engine/voice/assign/patch_part.h"

#include <algorithm>
#include <utility>

#include "tables/param_numbers.h"

namespace qvl::voice {

void CEMASGNPartPat::NoteOn(ChannelNoteState& channel, int key) {
  ApplyPendingCommon();
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  const std::optional<int> sourceKey = channel.keys.portamentoControlKey;
  if (patch_.mono) {
    PlayMono(channel, sourceKey);
  } else if (sourceKey && ReleaseSourceKeyVoices(*sourceKey)) {
    StartTones(channel, sourceKey, Restart{sourceKey});
  } else {
    StartPatchNote(channel, sourceKey);
  }
}

void CEMASGNPartPat::NoteOff(ChannelNoteState& channel) {
  if (!slot_.notes.MonoReturnKey(channel)) return;
  ApplyPendingCommon();
  if (patch_.mono) PlayMono(channel, std::nullopt);
}

// Every voice of the part was started or last reloaded with the settings held here, unless they were still to be read.
void CEMASGNPartPat::ReloadPartVoices() {
  const bool held = !pending_;
  const Tones before = patch_.tones;
  const int velocityOffsetBefore = part_.velocityOffset;
  pending_ = true;
  std::array<bool, kToneCount> shapesKept{};
  for (CEMASGNVoicePat* voice : OwnVoices<CEMASGNVoicePat>()) {
    if (pending_) {
      ApplyPendingCommon();
      for (int tone = 0; tone < kToneCount; ++tone) {
        const std::optional<ToneSettings>&now = patch_.tones[tone], &then = before[tone];
        shapesKept[tone] = held && now && then && part_.velocityOffset == velocityOffsetBefore &&
                           now->envelopes == then->envelopes && now->modulation == then->modulation;
      }
    }
    voice->ReloadTones(patch_.tones, part_, patch_.portamento.time, shapesKept);
  }
  if (!pending_ && slot_.servers.lastGlide) slot_.servers.lastGlide->SetTime(patch_.portamento.time);
}

void CEMASGNPartPat::RefreshVoicesPitch() {
  for (CEMASGNVoicePat* voice : OwnVoices<CEMASGNVoicePat>()) voice->RefreshPitch();
}

bool CEMASGNPartPat::IsMonoOrGliding() {
  ApplyPendingCommon();
  return patch_.mono || patch_.portamento.on;
}

void CEMASGNPartPat::ApplyPendingCommon() {
  constexpr int kSwitchOfPatch = 2, kTimeOfPatch = 128;
  const CPrmPartInfo& info = slot_.info;
  if (std::exchange(pending_, false)) {
    patch_ = ReadPatch(context_.memory, info);
    part_ = ReadPart(context_.memory, info);
  }

  // Some controllers change these without an edit, but none hands them back to the patch.
  if (const int poly = info.Get(HBP_PART_MONO_POLY); poly != kSwitchOfPatch) patch_.mono = poly == 0;
  if (const int legato = info.Get(HBP_PART_LEGATO_SW); legato != kSwitchOfPatch) patch_.legato = legato != 0;
  if (const int on = info.Get(HBP_PART_PORT_SW); on != kSwitchOfPatch) patch_.portamento.on = on != 0;
  if (const int time = info.Get(HBP_PART_PORT_TIME); time != kTimeOfPatch) patch_.portamento.time = time;
}

// A legato note moves the voices of the note before. Where the part's own envelopes have ended them all, it plays
// nothing, as the note before would now. Where a cut has ended them all it starts anew, and so it does where another
// note has taken one of them, even if the others had ended by themselves: that note was never heard out, and a layered
// sound in a dense mix would otherwise lose a key. A retriggered note is an attack all the same, so with no voice left
// to start again it starts as a new note.
void CEMASGNPartPat::PlayMono(ChannelNoteState& channel, std::optional<int> sourceKey) {
  const PartNoteState::Memory previous = slot_.notes.previous();
  const bool legato = previous.held && patch_.legato && !patch_.legatoRetrigger && !sourceKey;
  const bool endedByItself = slot_.soundFaded && !slot_.soundTaken;
  if (legato && (endedByItself || HasLegatoVoice())) return LegatoChangeKey(channel);
  CutPartVoices();
  if (legato || !previous.held || (!patch_.legato && !sourceKey)) return StartPatchNote(channel, sourceKey);
  const bool restarted = StartTones(channel, sourceKey ? std::optional(previous.key) : std::nullopt, Restart{});
  if (!restarted && patch_.legato && patch_.legatoRetrigger) StartPatchNote(channel, sourceKey);
}

void CEMASGNPartPat::StartPatchNote(const ChannelNoteState& channel, std::optional<int> glideFrom) {
  ChooseVelocity(channel);
  StartTones(channel, glideFrom, std::nullopt);
}

bool CEMASGNPartPat::StartTones(const ChannelNoteState& channel, std::optional<int> glideFrom,
                                std::optional<Restart> restart) {
  const Note note = MakeNote(channel);
  slot_.soundFaded = slot_.soundTaken = false;

  // All handovers are taken first, since a voice may be stolen for the very note that replaces it.
  struct Choice {
    int tone;
    int routing;
    CEMASGNVoicePat::Handover handover;
  };
  boost::container::static_vector<Choice, kToneCount> choices;
  for (int tone = 0; tone < kToneCount; ++tone) {
    if (!Plays(tone, note)) continue;
    const int routing = RoutingOf(tone, note);
    if (!restart) {
      choices.push_back({tone, routing, {}});
    } else if (CEMASGNVoicePat* previous = FindToneVoice(tone, routing, *restart)) {
      choices.push_back({tone, routing, previous->HandOver()});
    }
    if (routing != 0) ++tone;
  }
  if (choices.empty()) return false;

  const std::optional<CEMPORT> glide = StartPortamento(glideFrom);
  for (const auto& [tone, routing, handover] : choices) {
    const Structure structure = StructureOf(part_, *patch_.tones[tone], *patch_.tones[tone + (routing != 0)], routing);
    AllocateVoice<CEMASGNVoicePat>(channel, structure,
                                   CEMASGNVoicePat::Beginning{patch_.tones, tone, part_, note, glide, handover});
  }
  if (!glideFrom && context_.pool.AnyClaimed()) RememberGlide(glide);
  StartNewVoices(channel);
  return true;
}

void CEMASGNPartPat::LegatoChangeKey(const ChannelNoteState& channel) {
  Note note = MakeNote(channel);
  note.key = std::clamp(note.key, 0, kMaxData);
  if (patch_.velocityControl == VelocityControl::kOn) note.rangeVelocity = note.velocity;
  const std::optional<CEMPORT> glide = StartPortamento(std::nullopt);
  RememberGlide(glide);
  for (CEMASGNVoicePat* voice : OwnVoices<CEMASGNVoicePat>()) voice->LegatoChangeKey(patch_.tones, part_, note, glide);
}

bool CEMASGNPartPat::HasLegatoVoice() const {
  for (const CEMASGNVoicePat* voice : OwnVoices<CEMASGNVoicePat>()) {
    if (voice->FollowsLegato()) return true;
  }
  return false;
}

// A cycle plays the tones in turn, by the lowest velocity that reaches each. The notes of a chord get the same.
void CEMASGNPartPat::ChooseVelocity(const ChannelNoteState& channel) {
  if (patch_.velocityControl == VelocityControl::kRandom) {
    velocity_ = slot_.notes.RandomVelocity(context_.velocityRandom);
  } else if (patch_.velocityControl != VelocityControl::kCycle) {
    velocity_ = channel.noteOnVelocity;
  } else if (slot_.notes.IsNewChord()) {
    for (int tries = 0; tries < kToneCount; ++tries) {
      cyclePosition_ = (cyclePosition_ + 1) % kToneCount;
      if (!patch_.tones[cyclePosition_]) continue;
      velocity_ = patch_.tones[cyclePosition_]->velocityRange->Lowest();
      break;
    }
  }
}

Note CEMASGNPartPat::MakeNote(const ChannelNoteState& channel) const {
  const uint8_t toggle = patch_.mono ? ChannelNoteState::kMonoToggle : ChannelNoteState::kPolyToggle;
  return {.part = &slot_.info,
          .timbre = channel.timbre,
          .key = slot_.notes.key() + part_.octave + patch_.octave,
          .playedKey = slot_.notes.key(),
          .velocity = channel.noteOnVelocity,
          .rangeVelocity = velocity_,
          .alternate = (channel.toggle & toggle) != 0};
}

// A structure joins two tones only on the notes that play both.
int CEMASGNPartPat::RoutingOf(int tone, const Note& note) const {
  const int routing = StructureTypeToRouting(patch_.structures[tone]);
  return routing != 0 && Plays(tone + 1, note) ? routing : 0;
}

bool CEMASGNPartPat::Plays(int tone, const Note& note) const {
  return patch_.tones[tone] && patch_.tones[tone]->Plays(note.key, note.rangeVelocity);
}

CEMASGNVoicePat* CEMASGNPartPat::FindToneVoice(int tone, int routing, Restart restart) const {
  for (CEMASGNVoicePat* voice : OwnVoices<CEMASGNVoicePat>()) {
    if (voice->MatchTone(tone, routing) && voice->key() == restart.onlyKey.value_or(voice->key())) return voice;
  }
  return nullptr;
}

std::optional<CEMPORT> CEMASGNPartPat::StartPortamento(std::optional<int> fromKey) const {
  const PortamentoSettings& settings = patch_.portamento;
  if (!settings.on && !fromKey) return std::nullopt;

  const int key = slot_.notes.key();
  const PartNoteState::Memory before = patch_.mono ? slot_.notes.previous() : slot_.notes.beforeChord();
  const std::optional<CEMPORT>& last = slot_.servers.lastGlide;
  int from = fromKey.value_or(key) * CEMPORT::kCentsPerKey;
  if (!fromKey && (before.held || !settings.onlyLegato)) {
    if (settings.fromNote) from = before.key * CEMPORT::kCentsPerKey;
    if (!settings.fromNote && last) from = last->Pitch();
  }
  return CEMPORT(from, key, settings.time, settings.fixedTime);
}

// Only a glide that starts from the pitch of the one before is a start for the next.
void CEMASGNPartPat::RememberGlide(const std::optional<CEMPORT>& glide) {
  if (glide && !patch_.portamento.fromNote) slot_.servers.lastGlide = glide;
}

void CEMASGNPartPatST::NoteOn(ChannelNoteState& channel, int key) {
  const SystemVoiceSettings& units = context_.servers.system;
  const bool ours = IsMonoOrGliding() ? units.unitNumber == 0
                                      : channel.noteOnCounter % (units.unitCount + 1) == uint32_t(units.unitNumber);
  if (ours) CEMASGNPartPat::NoteOn(channel, key);
}

void CEMASGNPartPatST::NoteOff(ChannelNoteState& channel) {
  if (context_.servers.system.unitNumber == 0) CEMASGNPartPat::NoteOff(channel);
}

}  // namespace qvl::voice
