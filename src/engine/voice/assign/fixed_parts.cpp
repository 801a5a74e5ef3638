/*
 * Starts one voice per note for three parts. Each NoteOn records the key with its time, allocates
 * a voice of the part's own type and then starts it.
 */
#include "engine/voice/assign/fixed_parts.h"

#include "engine/voice/assign/fixed_voices.h"

namespace qvl::voice {

void CEMASGNPartMetro::NoteOn(ChannelNoteState& channel, int key) {
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  AllocateVoice<CEMASGNVoiceMetro>(channel, Structure{}, channel.noteOnVelocity);
  StartNewVoices(channel);
}

void CEMASGNPartTMode::NoteOn(ChannelNoteState& channel, int key) {
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  AllocateVoice<CEMASGNVoiceTMode>(channel, Structure{}, channel.noteOnVelocity);
  // Goes to the pool's no-wait start, where the other two use StartNewVoices.
  context_.pool.StartNewVoicesNoWait();
}

void CEMASGNPartSmp::NoteOn(ChannelNoteState& channel, int key) {
  slot_.notes.OnNoteOn(key, context_.timers.Now());
  const BlockDescriptor* descriptor = context_.memory.GetBlockDescriptor(slot_.info.kind(), slot_.info.index());
  const UserSample* sample = descriptor ? context_.memory.userSamples().Find(descriptor->sampleNumber) : nullptr;
  // Without a descriptor or a sample no voice is allocated, but the note is already recorded.
  if (!sample) return;
  AllocateVoice<CEMASGNVoiceSmp>(channel, Structure{}, *sample);
  StartNewVoices(channel);
}

}  // namespace qvl::voice
