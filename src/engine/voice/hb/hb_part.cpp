/*
 * Turns the note events of an HB part into voices, one for each partial whose velocity window
 * admits the note. Melodic parts choose between fresh voices and ones that carry on from those
 * sounding, according to mono mode, portamento and the portamento control key; drum parts look the
 * tone up by key and always start fresh. NoteOn records the key before anything else, because
 * NoteOf and StartHBNote take it from the slot's notes rather than from an argument.
 */
#include "engine/voice/hb/hb_part.h"

#include <algorithm>

#include "engine/voice/hb/hb_voice.h"
#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

// Four keys beyond a bound with a fade of 8 give 127 - 4 x 128 / 8 = 63. The fade width is a
// divisor, so a key outside the bounds needs one above 0; callers test Receives first.
int KeyFadeLevel(const FadedRange& range, int key) {
  if (key > range.upper) return std::max(kMaxData - (key - range.upper) * 128 / range.upperFade, 0);
  if (key < range.lower) return std::max(kMaxData - (range.lower - key) * 128 / range.lowerFade, 0);
  return kMaxData;
}

int ScaledVelocity(const CPrmPartInfo& part, int velocity) {
  const int depth = kCentre + part.Get(HBP_VELOCITY_DEPTH);
  // With a depth parameter of 0 the velocity passes unchanged before the offset: velocity 80 with
  // offset 10 gives 100. A depth that comes to 0 plays every note at 1 plus the offset.
  return std::clamp((depth == 0 ? 1 : depth * velocity / kCentre) + 2 * part.Get(HBP_VELOCITY_OFFSET), 1, kMaxData);
}

}  // namespace

FadedRange CHBASGNPart::KeyRange() const {
  const CPrmPartInfo& part = slot_.info;
  return {part.Get(HBP_KRANGE_LO), part.Get(HBP_KRANGE_UP), part.Get(HBP_KFADE_LO), part.Get(HBP_KFADE_UP)};
}

bool CHBASGNPart::Receives(int key) const { return slot_.info.Get(HBP_RX_NOTE) && KeyRange().Reaches(key); }

std::optional<HbNote> CHBASGNPart::NoteOf(const ChannelNoteState& channel, const HbPartial& partial) const {
  const int key = slot_.notes.key();
  const int velocity = ScaledVelocity(slot_.info, channel.noteOnVelocity);
  const std::optional<int> level = PartialVelocityWindow(partial.window, velocity);
  if (!level) return std::nullopt;
  // The note points to the part and the partial instead of copying them, so a sounding voice
  // follows later edits of the part. Velocity and the two levels are fixed here.
  return HbNote{.part = &slot_.info,
                .timbre = channel.timbre,
                .head = context_.memory.Select(kHbHeadBlock),
                .drums = slot_.info.GetPartDrumSet(),
                .partial = &partial,
                .playedKey = key,
                .velocity = velocity,
                .keyFadeLevel = KeyFadeLevel(KeyRange(), key),
                .windowLevel = *level};
}

void CHBASGNPartPat::NoteOn(ChannelNoteState& channel, int key) {
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  if (!Receives(key)) return;
  const std::optional<int> sourceKey = channel.keys.portamentoControlKey;
  if (!slot_.info.Get(HBP_POLY)) return PlayMono(channel, sourceKey);
  // If the source key was sounding, just the partials it played go on from it. Otherwise fresh
  // voices glide from that key.
  const bool takesOver = sourceKey && ReleaseSourceKeyVoices(*sourceKey);
  StartHBNote(channel, sourceKey, {takesOver, takesOver, sourceKey});
}

void CHBASGNPartPat::NoteOff(ChannelNoteState& channel) {
  const FadedRange range = KeyRange();
  const std::optional<int> key = slot_.notes.MonoReturnKey(channel, range.Lowest(), range.Highest());
  // The key to return to starts like a new mono note, but without a source key.
  if (key && Receives(*key) && !slot_.info.Get(HBP_POLY)) PlayMono(channel, std::nullopt);
}

void CHBASGNPartPat::RefreshVoicesPitch() {
  for (CHBASGNVoicePat* voice : OwnVoices<CHBASGNVoicePat>()) voice->RefreshPitch();
}

void CHBASGNPartPat::PlayMono(const ChannelNoteState& channel, std::optional<int> sourceKey) {
  const bool portamento = slot_.info.Get(HBP_PORT_SW) != 0;
  const auto voices = OwnVoices<CHBASGNVoicePat>();
  // Read before the cut, since it describes the voices that the new note replaces. While one is
  // held, portamento or a source key makes this a strict legato; with neither, the partials start
  // afresh. With none held, portamento alone still lets a partial go on from a fading voice, and
  // the others start anew.
  const bool held = std::any_of(voices.begin(), voices.end(), [](const CASGNVoice* voice) { return voice->IsHeld(); });
  CutPartVoices();
  StartHBNote(channel, sourceKey, {held ? portamento || sourceKey : portamento && !sourceKey, held});
}

void CHBASGNPartPat::StartHBNote(const ChannelNoteState& channel, std::optional<int> sourceKey, Legato legato) {
  // Must come before lastKey_ is overwritten. An explicit source key wins over the last key
  // played.
  const std::optional<int> glideKey = sourceKey || !slot_.info.Get(HBP_PORT_SW) ? sourceKey : lastKey_;
  lastKey_ = slot_.notes.key();

  // Claiming a voice may destroy one that a later partial goes on from, so all are prepared first.
  boost::container::static_vector<HbVoiceServers, kMaxHbPartials> sounds;
  for (const HbPartial& partial : GetHbTone(slot_.info.GetPartHbTone())) {
    const std::optional<HbNote> note = NoteOf(channel, partial);
    if (!note) continue;
    if (const HbVoiceServers* previous = legato.carriesOn ? FindPartial(partial, legato.onlyKey) : nullptr) {
      sounds.emplace_back(*previous).RetriggerHbVoice(*note);
      // Taken from the old voice, because RetriggerHbVoice has already cleared the glide in the
      // copy.
      sounds.back().GlideFrom(previous->GlidingPitch());
    } else if (!legato.carriesOn || !legato.strictly) {
      sounds.emplace_back().SetUpHbVoice(*note, context_.hbRandom);
      if (glideKey) sounds.back().GlideFrom(HbPitchOfKey(partial, note->Transposed(*glideKey), 0).pitch);
    }
  }
  for (const HbVoiceServers& sound : sounds) AllocateVoice<CHBASGNVoicePat>(channel, {}, sound);
  StartNewVoices(channel);
}

const HbVoiceServers* CHBASGNPartPat::FindPartial(const HbPartial& partial, std::optional<int> onlyKey) const {
  for (const CHBASGNVoicePat* voice : OwnVoices<CHBASGNVoicePat>()) {
    const bool onKey = !onlyKey || voice->key() == *onlyKey;
    // Partials are constant data, so the address identifies one, and a voice of another tone does
    // not match.
    if (onKey && voice->servers().note().partial == &partial) return &voice->servers();
  }
  return nullptr;
}

void CHBASGNPartRhy::NoteOn(ChannelNoteState& channel, int key) {
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  const HbPartSlot* drums = slot_.info.GetPartDrumSet();
  if (!drums || !drums->Get(HBD_KEY_RX_NOTE_ON, key) || !Receives(key)) return;
  // Comes before the new voices are allocated, so that they are not among those released.
  ReleaseSameKey(key, false, drums->Get(HBD_KEY_GROUP, key));
  for (const HbPartial& partial : GetHbTone(drums->ToneOf(key))) {
    const std::optional<HbNote> note = NoteOf(channel, partial);
    if (!note) continue;
    HbVoiceServers sound;
    sound.SetUpHbVoice(*note, context_.hbRandom);
    // Nothing here carries on from an older voice, so each sound can be allocated as soon as it is
    // ready.
    AllocateVoice<CHBASGNVoiceRhy>(channel, {}, sound);
  }
  StartNewVoices(channel);
}

}  // namespace qvl::voice
