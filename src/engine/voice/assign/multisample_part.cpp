/*
 * Gives each accepted note one voice, whose wave is looked up by the key after the octave shift,
 * while the key range, the gain and the cutting of earlier strokes go by the key that was struck.
 * NoteOn reads the part's settings afresh, records the note, cuts the earlier stroke, and then
 * looks up the tone and starts the voice. A reload repeats that lookup from the two keys that the
 * voice remembers.
 */
#include "engine/voice/assign/multisample_part.h"

namespace qvl::voice {

CEMASGNVoiceMSmpl::CEMASGNVoiceMSmpl(const VoiceClaim& claim, const ToneSettings& tone, const PartSettings& part,
                                     const Note& note)
    : CEMASGNVoice(claim, tone, tone.hold, 0), soundingKey_(note.key) {
  tones_[0].emplace(context_.servers, part_.servers, ToneSource{tone, part}, note,
                    ToneParams::Beginning{.stereo = structure().stereo, .sampleEnvelope = true});
}

void CEMASGNVoiceMSmpl::ReloadParameters(const std::optional<ToneSettings>& tone, const PartSettings& part) {
  ReloadTones({tone}, part, 0);
}

// The keys sustain, so a wave that has ended only counts the note as released: it goes on to its envelope's end.
bool CEMASGNVoiceMSmpl::Service() {
  return Conclude(TickTones(IsHeld() ? EnvelopeMode::kToSustain : EnvelopeMode::kReleaseOnly, 0));
}

// The part's key range takes the key as it comes, before the octave moves it.
void CEMASGNPartMSmpl::NoteOn(ChannelNoteState& channel, int key) {
  const PartSettings part = ReadPart(context_.memory, slot_.info);
  // The octave is added as semitones: 12 plays key 60 as 72, and drops key 120, as 132 is past the
  // last key.
  const int played = key + part.octave;
  if (!part.keyRange.Reaches(key) || played < 0 || played > kMaxData) return;
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  // The cut comes before the lookup, so a key without a wave still silences its earlier stroke.
  ReleaseSameKey(key, true, 0);

  const std::optional<ToneSettings> tone = KeyTone(key, played, part);
  if (!tone) return;
  const Note note = {.part = &slot_.info,
                     .timbre = channel.timbre,
                     .key = played,
                     .playedKey = key,
                     .velocity = channel.noteOnVelocity,
                     .rangeVelocity = channel.noteOnVelocity};
  AllocateVoice<CEMASGNVoiceMSmpl>(channel, StructureOf(part, *tone, *tone, 0), *tone, part, note);
  StartNewVoices(channel);
}

void CEMASGNPartMSmpl::ReloadPartVoices() {
  const PartSettings part = ReadPart(context_.memory, slot_.info);
  for (CEMASGNVoiceMSmpl* voice : OwnVoices<CEMASGNVoiceMSmpl>()) {
    // The tone may be empty here, and is passed on as such.
    voice->ReloadParameters(KeyTone(voice->key(), voice->soundingKey(), part), part);
  }
}

std::optional<ToneSettings> CEMASGNPartMSmpl::KeyTone(int key, int played, const PartSettings& part) const {
  std::optional<ToneSettings> tone = ReadMultisampleKey(context_.memory, slot_.info, played);
  if (tone) tone->gain = RangeGain(part.keyRange, key);
  return tone;
}

}  // namespace qvl::voice
