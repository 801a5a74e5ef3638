/*
 * Plays the keys of a rhythm set and brings edits to the voices that are sounding. Each note reads
 * its key and part from memory again, so an edit needs no flag to reach the next note. The reloads
 * therefore concern sounding voices alone.
 */
#include "engine/voice/assign/rhythm_part.h"

#include <optional>

#include "engine/voice/assign/tone_voice.h"

namespace qvl::voice {

void CEMASGNPartRhy::NoteOn(ChannelNoteState& channel, int key) {
  // Keys outside the set leave before the note memory is touched.
  if (key < kFirstRhythmKey || key > kLastRhythmKey) return;
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  const RhythmKeySettings settings = ReadRhythmKey(context_.memory, slot_.info, key);
  const PartSettings part = ReadPart(context_.memory, slot_.info);
  // The new voices do not exist yet, so a key's mute group cannot silence the very note that asks
  // for it.
  ReleaseSameKey(key, settings.single, settings.muteGroup);

  const bool random = settings.velocityControl == VelocityControl::kRandom;
  // A random velocity only takes part in choosing the waves; the note keeps the velocity that was
  // played.
  const Note note = {
      .part = &slot_.info,
      .timbre = channel.timbre,
      .key = key,
      .playedKey = key,
      .velocity = channel.noteOnVelocity,
      .rangeVelocity = random ? slot_.notes.RandomVelocity(context_.velocityRandom) : channel.noteOnVelocity,
      .alternate = (channel.keyToggles[key] & ChannelNoteState::kPolyToggle) != 0};
  for (int wave = 0; wave < kToneCount; ++wave) {
    const std::optional<ToneSettings>& tone = settings.waves[wave];
    if (!tone || !tone->Plays(key, note.rangeVelocity)) continue;
    AllocateVoice<CEMASGNVoiceRhy>(channel, StructureOf(part, *tone, *tone, 0), settings, wave, part, note);
  }
  StartNewVoices(channel);
}

void CEMASGNPartRhy::ReloadPartVoices() {
  const PartSettings part = ReadPart(context_.memory, slot_.info);
  for (CEMASGNVoiceRhy* voice : OwnVoices<CEMASGNVoiceRhy>()) {
    voice->ReloadParameters(ReadRhythmKey(context_.memory, slot_.info, voice->key()), part);
  }
}

void CEMASGNPartRhy::ReloadKeyVoices(int key) {
  std::optional<RhythmKeySettings> settings;
  std::optional<PartSettings> part;
  for (CEMASGNVoiceRhy* voice : OwnVoices<CEMASGNVoiceRhy>()) {
    if (voice->key() != key) continue;
    // Settings are read at the first voice that matches, so editing a silent key costs no read.
    if (!settings) {
      settings = ReadRhythmKey(context_.memory, slot_.info, key);
      part = ReadPart(context_.memory, slot_.info);
    }
    voice->ReloadParameters(*settings, *part);
  }
}

}  // namespace qvl::voice
