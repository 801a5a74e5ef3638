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
  context_.pool.StartNewVoicesNoWait();
}

}  // namespace qvl::voice
