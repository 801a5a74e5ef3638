/*
 * Fans each request for a tone out to the chip voices that play it, and keeps three masks of their
 * keys and alternation. SetUpToneGenVoices must come first, because it records the structure by
 * which later calls and chip interrupts find the block. Starts and stops only mark keys, and
 * CommitKeyMasks settles them and can pass them to the chip. Interrupts take the way back, from
 * the chip through a voice to the listener.
 */
#include "engine/voice/driver/tone_gen_driver.h"

#include <algorithm>

namespace qvl::voice {

ToneGenDriver::ToneGenDriver(chip::CZqChip& chip, const EngineTime& time, IVoiceEndListener& listener)
    : chip_(chip), listener_(listener) {
  // SetUpToneGenVoices hands out pointers into this vector, so it must not grow after
  // construction.
  voices_.reserve(kVoiceCount);
  for (int number = 0; number < kVoiceCount; ++number) voices_.emplace_back(chip, time, number);
  // Comes last, because an interrupt indexes voices_.
  chip_.SetInterruptHandler(this);
}

std::span<ToneGenVoice> ToneGenDriver::BlockOf(int voice) {
  const int count = structures_[voice].VoiceCount();
  // Blocks are aligned to their size, so any member leads to the first: voice 13 in a block of
  // four gives 12 to 15.
  return std::span(voices_).subspan(voice - voice % count, count);
}

// In a block the tones of a pair alternate; then come the right channels, then the twins.
template <typename Step>
void ToneGenDriver::ForMembers(int tone, Step step) {
  const Structure structure = structures_[tone];
  // In a doubled stereo pair at voice 0, the first tone visits 0, 2, 4 and 6, and the second 1, 3,
  // 5 and 7.
  for (int offset = 0; offset < structure.VoiceCount(); offset += structure.ToneCount()) step(voices_[tone + offset]);
}

void ToneGenDriver::SetUpToneGenVoices(int tone, Structure structure, const VoiceSetUp& setUp) {
  // Written before the walk, since ForMembers reads the structure from this entry.
  structures_[tone] = structure;
  int member = 0;
  ForMembers(tone, [&](ToneGenVoice& voice) {
    structures_[voice.number()] = structure;
    // The exclusive ors rely on the alignment of the block. In a block of eight, voice 6 has voice
    // 7 as its partner and voice 2 as its twin. Only a left channel is given its right one.
    const ToneGenVoice::Role role = {
        .routing = structure.routing,
        .partner = structure.routing != 0 ? &voices_[voice.number() ^ 1] : nullptr,
        .side = !structure.stereo ? Side::kCentre : (member % 2 == 0 ? Side::kLeft : Side::kRight),
        .right = structure.stereo && member % 2 == 0 ? &voices_[voice.number() + structure.ToneCount()] : nullptr,
        .twin = structure.doubled ? &voices_[voice.number() ^ (structure.VoiceCount() / 2)] : nullptr,
        .spare = member >= (structure.stereo ? 2 : 1),
    };
    voice.SetUp(role, setUp);
    ++member;
  });
}

void ToneGenDriver::StartToneGenVoices(int tone, const VoiceFrame& frame) {
  ForMembers(tone, [&](ToneGenVoice& voice) {
    keyOnMask_[voice.number()] = true;
    UpdateAlternation(voice);
    voice.Start(frame);
  });
}

void ToneGenDriver::StartSilentToneGenVoices(int tone) {
  // Does not touch the alternation mask; RestartToneGenVoices sets it when the tone is restarted.
  ForMembers(tone, [&](ToneGenVoice& voice) {
    keyOnMask_[voice.number()] = true;
    voice.StartSilent();
  });
}

bool ToneGenDriver::RefreshToneGenVoices(int tone, const VoiceFrame& frame) {
  bool audible = false;
  ForMembers(tone, [&](ToneGenVoice& voice) {
    voice.Refresh(frame);
    // One audible member is enough, but all of them are refreshed.
    audible |= voice.IsAudible();
  });
  return audible;
}

void ToneGenDriver::UpdateToneGenVoices(int tone, const VoiceFrame& frame) {
  ForMembers(tone, [&](ToneGenVoice& voice) { voice.ApplyChanges(frame); });
}

void ToneGenDriver::LegatoToneGenVoices(int tone, int wavePitch, const VoiceFrame& frame) {
  ForMembers(tone, [&](ToneGenVoice& voice) { voice.Legato(wavePitch, frame); });
}

void ToneGenDriver::RepitchToneGenVoices(int tone, int wavePitch, const VoiceFrame& frame) {
  ForMembers(tone, [&](ToneGenVoice& voice) { voice.Repitch(wavePitch, frame); });
}

void ToneGenDriver::ChangeToneGenWave(int tone, const WaveChoice& wave) {
  ForMembers(tone, [&](ToneGenVoice& voice) {
    // The key-off mask is left alone, unlike in StopToneGenVoices, so the key stays on for the
    // restart.
    voice.Stop();
    voice.SetWave(wave);
  });
}

void ToneGenDriver::RestartToneGenVoices(int tone, const VoiceFrame& frame) {
  ForMembers(tone, [&](ToneGenVoice& voice) {
    UpdateAlternation(voice);
    voice.Restart(frame);
  });
}

void ToneGenDriver::ChangeFilterType(int tone, FilterType type) {
  ForMembers(tone, [&](ToneGenVoice& voice) { voice.SetFilterType(type); });
}

void ToneGenDriver::RewriteFilterAndGain(int tone, const VoiceFrame& frame) {
  ForMembers(tone, [&](ToneGenVoice& voice) { voice.RewriteFilterAndGain(frame); });
}

// The second tone of a pair goes first.
void ToneGenDriver::TrackTempoSync(int first, int clocks) {
  for (int tone = first + structures_[first].ToneCount() - 1; tone >= first; --tone)
    voices_[tone].TrackTempoSync(clocks);
}

// A pair is heard through the amplifier of its second tone.
void ToneGenDriver::DampToneGenVoices(int first) {
  for (ToneGenVoice& voice : BlockOf(first)) {
    // The skipped voices do not hold up FinishDampedBlock, which waits only for damped ones.
    if (!voice.IsLowerOfPair()) voice.Damp();
  }
}

void ToneGenDriver::StopToneGenVoices(int first) {
  // A block that is not keyed on, or is already stopping, is left as it is. The first voice can
  // answer for the block because its members are marked together.
  if (!keyOnMask_[first] || keyOffMask_[first]) return;
  for (ToneGenVoice& voice : BlockOf(first)) {
    // Takes the voice out of the alternation pass, which would otherwise go on acting on it.
    alternateMask_[voice.number()] = false;
    keyOffMask_[voice.number()] = true;
    voice.Stop();
  }
}

// A voice whose key has not reached the chip does not move, and has not been heard.
bool ToneGenDriver::AnyStopping() const {
  return keyOffMask_.any() && std::ranges::any_of(voices_, [this](const ToneGenVoice& voice) {
           return keyOffMask_[voice.number()] && chip_.IsKeyedOn(voice.number()) && !voice.IsSilent();
         });
}

void ToneGenDriver::CommitKeyMasks(bool apply) {
  // A stop wins over a start, so a voice started again before this commit would lose its key here.
  keyOnMask_ &= ~keyOffMask_;
  keyOffMask_.reset();
  // The chip gets the whole mask, so changes held back by an earlier commit without apply arrive
  // with the next one that has it.
  if (apply) chip_.ApplyVoiceKeyMask(keyOnMask_);
}

void ToneGenDriver::UpdateAlternation(const ToneGenVoice& voice) {
  alternateMask_[voice.number()] = voice.Alternates();
  // Only ever arms. Other voices may still alternate when this one does not, so disarming is left
  // to the pass, which looks at the whole mask.
  if (voice.Alternates()) alternationArmed_ = true;
}

void ToneGenDriver::RunAlternationPass() {
  alternationArmed_ = alternateMask_.any();
  for (ToneGenVoice& voice : voices_) {
    if (alternateMask_[voice.number()]) voice.Alternate();
  }
}

void ToneGenDriver::OnChipInterrupt(chip::VoiceEvent event, int voice) {
  switch (event) {
    case chip::VoiceEvent::kWave:
      // The keys stay as they are at the end of a wave; the listener is only told.
      if (voices_[voice].OnWaveEnd()) listener_.NotifyVoiceEnd(voice, VoiceEnd::kWaveEnded);
      break;
    case chip::VoiceEvent::kPitch: voices_[voice].OnPitchTargetReached(); break;
    case chip::VoiceEvent::kEnv1: voices_[voice].OnFilterTargetReached(); break;
    case chip::VoiceEvent::kEnv3:
      if (voices_[voice].OnAmplitudeTargetReached()) FinishDampedBlock(voice);
      break;
    default: break;
  }
}

// The last of the block's voices to fall silent finishes it.
void ToneGenDriver::FinishDampedBlock(int voice) {
  const std::span<ToneGenVoice> block = BlockOf(voice);
  if (std::ranges::any_of(block, [](const ToneGenVoice& member) { return member.IsDamped() && !member.IsSilent(); })) {
    return;
  }
  // Clears the whole block, including the lower voices of a pair, which were never damped.
  for (const ToneGenVoice& member : block) keyOnMask_[member.number()] = alternateMask_[member.number()] = false;
  chip_.ApplyVoiceKeyMask(keyOnMask_);
  // Reported last, so that the listener finds the block already keyed off.
  listener_.NotifyVoiceEnd(block.front().number(), VoiceEnd::kFallenSilent);
}

}  // namespace qvl::voice
