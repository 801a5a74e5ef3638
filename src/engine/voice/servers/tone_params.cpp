/*
 * Builds the frame of one tone in layers: the envelopes write into frame_, the LFOs, the glide and
 * the drift add to it, and then the static values and the matrix offsets make its tone record.
 * What the settings and the note fix is kept in static_, which is computed again only for a new
 * note or an edit. On a tick, AdvanceCycles moves the LFO phases and the glide, while ToneTick
 * moves the envelopes, the fades and the vibrato and finishes the frame. Reload and RekeyWave
 * change what the next frame is made from and tell the caller whether the wave has changed.
 */
#include "engine/voice/servers/tone_params.h"

#include <algorithm>
#include <cstdlib>

#include "engine/voice/servers/voice_wave.h"
#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

int BiasLevel(const ToneSettings& tone, int key) {
  // The amount is a slope per key in 1200ths. With -100, a key 6 away gets a factor of 32770,
  // about half the level; from 13 keys away the factor is negative, and the result is held at 0.
  // At the bias position itself the level is unchanged.
  const int amount = key < tone.biasPosition ? tone.biasBelow : tone.biasAbove;
  const int factor = 65536 + amount * 65536 / 1200 * std::abs(key - tone.biasPosition);
  return LevelGain(std::max(MulShift(tone.level, factor, 16), 0));
}

int ResolveOutput(ToneSource source) {
  // The part's output wins unless it says inherit, but the effect slot comes from the part in both
  // cases.
  const int output = source.part.output == output_code::kInherit ? source.tone.output : source.part.output;
  return output_code::WithMfxSlot(output, source.part.mfxSlot);
}

}  // namespace

ToneParams::ToneParams(ServerContext& context, PartServers& part, ToneSource source, const Note& note,
                       const Beginning& beginning)
    : context_(context),
      part_(part),
      note_(note),
      isPatchTone_(source.tone.lfos.has_value()),
      stereo_(beginning.stereo),
      sampleEnvelope_(beginning.sampleEnvelope),
      random_(context.toneRandom.Next()),
      wave_(source.tone.wave),
      glide_(beginning.glide),
      vibratoProgress_(part.vibrato.StartProgress()) {
  const ToneSettings& tone = source.tone;
  const std::optional<ToneHandover>& handover = beginning.handover;
  // The output has to be set before ComputeStaticValues, which picks the effect sends by it.
  setUp_ = {ResolveOutput(source), tone.alternationCount, tone.booster, tone.filterType, {}};
  ChooseWave(PartShift() + SystemShift());
  // Also set before ComputeStaticValues. It stays for the life of the tone, so later notes and
  // edits keep the gain of the tone that was replaced.
  if (handover) inheritedRangeGain_ = handover->velocityRangeGain;
  ComputeStaticValues(source);

  modulation_.SetNote(note);
  modulation_.Load(tone.modulation);
  if (handover) {
    LoadEnvelope(source);
    // The loaded shapes continue from the old tone's positions instead of starting again, which is
    // why Start is left out on this path.
    envelope_.MoveTo(handover->envelopes);
    envelope_.Retarget(frame_);
  } else {
    if (sampleEnvelope_) {
      envelope_.SetUpSample(note, source.part.velocityOffset);
    } else {
      LoadEnvelope(source);
      envelope_.Start();
    }
    envelope_.Resend(frame_);
  }
  if (isPatchTone_) {
    lfos_.Load(*tone.lfos, note.key);
    lfos_.Start(part.lfos[beginning.index], handover ? &handover->lfos : nullptr);
  }
  drift_.Follow(tone.analogFeel);
  // The envelopes have written frame_ by now, so the first frame is complete before the first
  // tick.
  FinishFrame(false);
}

void ToneParams::AdvanceCycles() {
  if (isPatchTone_) lfos_.AdvancePhases();
  if (glide_) glide_->Advance();
}

EnvelopeResult ToneParams::ToneTick(EnvelopeMode mode, int damper) {
  // This goes first because the later steps add to the pitch and the other values that it writes.
  const EnvelopeResult result = envelope_.Tick(mode, damper, frame_);
  const bool released = mode != EnvelopeMode::kToSustain;
  lfos_.StepFades(released);
  drift_.Advance();
  FinishFrame(released);
  part_.vibrato.ApplyVibrato(vibratoProgress_, frame_);

  // Voices in the same slot add up here, so this must run once a tick for each. No source has
  // moved since Compose, so Evaluate hands back the sums it already has.
  if (const int slot = output_code::MfxSlotOf(setUp_.output); slot >= 0) {
    const VoiceModulation::Destinations& offsets = modulation_.Evaluate();
    for (int control = 0; control < kMatrixControlCount; ++control) {
      context_.effectControls[slot][control] += offsets[kToMfxControls + control];
    }
  }
  return result;
}

void ToneParams::ResendTone() {
  envelope_.Resend(frame_);
  // The vibrato's delay counts from the moment the tone sounds, not from the note.
  vibratoProgress_ = part_.vibrato.StartProgress();
  FinishFrame(false);
}

// The zone stays that of the first key.
int ToneParams::RetargetTone(ToneSource source, const Note& note, const std::optional<CEMPORT>& glide) {
  // Stored first, because the static values and the pitch below are computed from note_. The
  // random draw is not repeated, so the random pitch and pan carry over to the new key.
  note_ = note;
  glide_ = glide;
  ComputeStaticValues(source);
  modulation_.SetNote(note);
  envelope_.SetNote(source.tone.envelopes, note, source.part.velocityOffset);
  envelope_.Retarget(frame_);
  vibratoProgress_ = part_.vibrato.StartProgress();
  FinishFrame(false);
  // Only the pitch of the set-up is replaced; SelectWave is not asked again.
  return setUp_.wave.pitch = WavePitch(wave_, note.key, PartShift() + SystemShift());
}

// Loading the same shapes again would leave the envelopes where they are and the matrix giving what it gives.
bool ToneParams::Reload(ToneSource source, int glideTime, bool shapesKept) {
  const ToneSettings& tone = source.tone;
  setUp_.filterType = tone.filterType;
  ComputeStaticValues(source);
  frame_.tone.sourceTarget = static_.sourceTarget;  // A new source starts there when its wave restarts below.
  const LoadedPartValues partValues = ReadLoadedPartValues();
  // Before the first reload loadedPartValues_ is empty and compares unequal, so that reload loads
  // the shapes whatever shapesKept says.
  if (!shapesKept || loadedPartValues_ != partValues) {
    loadedPartValues_ = partValues;
    modulation_.Load(tone.modulation);
    LoadEnvelope(source);
  }
  if (isPatchTone_) lfos_.Load(*tone.lfos, note_.key);
  if (glide_) glide_->SetTime(glideTime);
  drift_.Follow(tone.analogFeel);

  if (IsSameWave(wave_, tone.wave, stereo_)) return false;
  // ChooseWave selects by wave_, so the new record has to be in place first.
  wave_ = tone.wave;
  ChooseWave(PartShift() + SystemShift());
  return true;
}

bool ToneParams::RekeyWave() {
  // The choice is replaced even when the result is false; the return value compares only the
  // samples.
  const WaveChoice before = setUp_.wave;
  ChooseWave(PartShift() + SystemShift());
  return !IsSameSample(before, setUp_.wave);
}

int ToneParams::PartShift() const { return note_.part->Get(HBP_PIT_CRS); }

ToneParams::LoadedPartValues ToneParams::ReadLoadedPartValues() const {
  const CPrmPartInfo& part = *note_.part;
  // These must cover the part values that the envelope and matrix loads depend on. One left out
  // would go unnoticed in a reload with kept shapes.
  return {part.Get(HBP_ATK_OFST), part.Get(HBP_DECAY_OFST), part.Get(HBP_REL_OFST), part.Get(HBP_PART_BEND_RANGE)};
}

void ToneParams::ChooseWave(int shift) { setUp_.wave = SelectWave(context_.waves, wave_, note_.key, shift, stereo_); }

void ToneParams::LoadEnvelope(ToneSource source) {
  // A sample envelope ignores the tone's own envelopes, so a reload must not load those over it.
  if (sampleEnvelope_) return envelope_.ReloadSample(note_, source.part.velocityOffset);
  envelope_.Load(source.tone.envelopes, *note_.part);
  envelope_.SetNote(source.tone.envelopes, note_, source.part.velocityOffset);
}

void ToneParams::ComputeStaticValues(ToneSource source) {
  const ToneSettings& tone = source.tone;
  const CPrmPartInfo& part = *note_.part;
  const int key = note_.key;
  const int velocity = note_.velocity;

  // The twelve scale parameters follow each other from C, so key 61 takes the one after
  // HBP_TUNE_C.
  const int scaleTune = context_.system.scaleTuning ? part.Get(HBP_TUNE_C + key % 12) : 0;
  // One draw per tone serves both here and in the pan, so recomputing after an edit does not make
  // the pitch jump.
  static_.pitch = tone.fine + MulQ15(tone.randomPitch, random_) + StretchTuning(tone.stretch, key) +
                  (part.Get(HBP_PIT_FINE) + scaleTune) * 10 + context_.system.tune;

  static_.cutoff = tone.cutoff + part.Get(HBP_CUTOFF_OFST);
  static_.cutoffOffset = tone.cutoffOffset + tone.cutoffKeyFollow * (key - kMiddleC) +
                         CutoffVelocity(velocity, tone.cutoffSens + source.part.velocityOffset * 200, tone.cutoffCurve);
  static_.resonance = MulQ15(tone.resonance, ResonanceGain(velocity, tone.resonanceSens)) + tone.resonanceOffset +
                      2 * part.Get(HBP_RESO_OFST);

  matrixRange_ = tone.matrixRange;
  // Kept apart from the mute below, so that a muted tone still hands over its true gain.
  velocityRangeGain_ =
      inheritedRangeGain_.value_or(tone.velocityRange ? RangeGain(*tone.velocityRange, note_.rangeVelocity) : kUnity);
  static_.level = BiasLevel(tone, key);
  static_.rangeGain =
      source.part.muted ? 0 : MulQ15(MulQ15(tone.gain, RangeGain(tone.keyRange, key)), velocityRangeGain_);

  // The low byte of the draw runs from -128 to 127, so a randomPan of 10 moves the pan by -20 to
  // 19. With panKeyFollow at 100, a key 12 above middle C adds 42.
  static_.pan = tone.pan + ((static_cast<int8_t>(random_) * tone.randomPan) >> 6) +
                (note_.alternate ? tone.alternatePan : -tone.alternatePan) +
                (((key - kMiddleC) * tone.panKeyFollow * 2330) >> 16);

  const EffectSends sends = output_code::MfxSlotOf(setUp_.output) >= 0 ? tone.sendsThroughMfx : tone.directSends;
  static_.drySend = LevelGain(tone.drySend);
  static_.chorusSend = LevelGain(sends.chorus);
  static_.reverbSend = LevelGain(sends.reverb);
  static_.alternationDepth = tone.alternationDepth;
  static_.sourceTarget = tone.sourceTarget;
}

// Adds everything else to what the envelopes have written.
void ToneParams::FinishFrame(bool released) {
  UpdateControllers();
  // The pan starts from 0 in each frame, so nothing is carried over from the last one.
  frame_.pan = 0;
  if (isPatchTone_) lfos_.ApplyLfos(frame_, released);
  // The distance is in cents and negative below the target: an octave below gives minus twelve
  // times the wave's key follow. It is 0 once the glide is done.
  if (glide_) frame_.pitch.Shift(wave_.keyFollow * glide_->Distance() / CEMPORT::kCentsPerKey);
  drift_.Apply(frame_);
  // Last, so that the matrix sees the sources as this tick's envelopes and LFOs have left them.
  Compose();
}

void ToneParams::Compose() {
  const VoiceModulation::Destinations& offsets = modulation_.Evaluate();
  // Copied afresh from static_ every time; adding to the previous record would pile the offsets up
  // tick after tick.
  ToneRecord& tone = frame_.tone = static_;
  tone.pitch += offsets[kToPitch];
  tone.cutoffOffset += offsets[kToCutoff];
  tone.resonance += offsets[kToResonance];
  tone.level = MulQ15(tone.level, envelope_.loudnessGain()) + 2 * offsets[kToLevel];
  if (matrixRange_) {
    // Offsets of -40 and 40 give the same gain, and 0 is looked up as 1.
    tone.rangeGain = MulQ15(tone.rangeGain, RangeGain(*matrixRange_, std::max(std::abs(offsets[kToToneMix]), 1)));
  }
  tone.pan += offsets[kToPan];
  tone.drySend += 2 * offsets[kToDrySend];
  tone.chorusSend += 2 * offsets[kToChorusSend];
  tone.reverbSend += 2 * offsets[kToReverbSend];
  tone.alternationDepth += offsets[kToAlternationDepth];
  tone.timeControl += offsets[kToTime];
}

}  // namespace qvl::voice
