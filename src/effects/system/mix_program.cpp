/*
 * Mixes the voice buses and the returns of the effect slots into two stereo outputs, sample by
 * sample. MixSample() takes the external input and the multi-effect slots first, gathers their
 * signals in path sums, feeds the chorus and then the reverb, and last adds up outputs A and B, of
 * which only A goes through the mastering. It trades audio with the slots through their buffers
 * and never runs a slot itself. The control words glide to their targets, so that a write does not
 * make the sound jump.
 */
#include "effects/system/mix_program.h"

#include <bit>

namespace qvl::fx {

using namespace mix;

// The word has to be in range, since it picks both an array entry and one of the 64 bits of
// moving_; SetParamWord() checks that. The value itself moves only in Step().
void SmoothedWords::Set(int word, double target) {
  targets_[word - kFirstWord] = target;
  moving_ |= uint64_t{1} << (word - kFirstWord);
}

void SmoothedWords::Step() {
  // Visits only the set bits, as rest & (rest - 1) drops the lowest one. It walks a copy, so
  // clearing a bit of moving_ does not disturb the loop.
  for (uint64_t rest = moving_; rest != 0; rest &= rest - 1) {
    const int k = std::countr_zero(rest);
    const double distance = targets_[k] - values_[k];
    if (std::abs(distance) >= 1e-9) {
      // Covers 3% of the distance in each sample: from 0 towards 1 it goes 0.03, 0.0591 and so on,
      // and is within 1e-9 after about 680 samples.
      values_[k] += distance * 0.03;
    } else {
      // Landing exactly on the target lets the word count as at rest, and lets SamplesStandApart()
      // compare a chain word with 0.
      values_[k] = targets_[k];
      moving_ &= ~(uint64_t{1} << k);
    }
  }
}

CDSP_sys_mix::CDSP_sys_mix(DspMemory& memory, const Slots& slots)
    : TrqDspSim({memory, kMixerBlock}), fast_(__builtin_cpu_supports("avx2")), slots_(slots) {
  for (int gain : kExternalGain) BindCoef(gain, 0.0625);
  BindCoef(kSendBusGain, 0.5);
  // 0.5 straight and 0 across keep left and right apart at the start.
  for (const OutputStageCoefs& stage : {kOutputA, kOutputB}) {
    for (int index : {stage.leftToLeft, stage.rightToRight, stage.leftGain, stage.rightGain}) BindCoef(index, 0.5);
    for (int index : {stage.rightToLeft, stage.leftToRight}) BindCoef(index, 0);
  }
}

void CDSP_sys_mix::SetParamWord(int word, int value) {
  // Words outside the range are ignored. The cast reads the low 16 bits as signed, so 0x4000
  // becomes 0.5 and 0x8000 becomes -1.
  if (word >= kFirstWord && word < kFirstWord + kWordCount) words_.Set(word, Q15(static_cast<int16_t>(value)));
}

[[gnu::flatten]] void CDSP_sys_mix::ProcessPlain(const MixBuses& buses) {
  for (int i = 0; i < kBlockSize; ++i) {
    MixSample(buses, i);
    // Stepped after the mix, so that one sample is mixed with a single set of word values.
    words_.Step();
    StepSample();
  }
}

// A slot that no other feeds adds nothing but zeros to its bus, which the bus noise keeps from being -0, so its
// samples depend on nothing that the sample before worked out, and every other state moves by whole blocks. The feeds
// are then of no use to anyone: a chain word written now moves only after the next sample, which they have no say in.
bool CDSP_sys_mix::SamplesStandApart() const {
  if (words_.Moving() || half() == 0) return false;
  for (int from = 0; from < kMfxSlotCount; ++from) {
    for (int to = 0; to < kMfxSlotCount; ++to) {
      // A slot's own entry does not count, because SlotInput() never reads it.
      if (from != to && words_[kChain[from][to]] != 0) return false;
    }
  }
  return true;
}

void CDSP_sys_mix::MixSample(const MixBuses& buses, int i) {
  const auto bus = [&](int code) { return Noisy(Take(buses.voices[code][i])); };
  const auto stereoBus = [&](int code) {
    return Noisy({Take(buses.voices[code][i]), Take(buses.voices[code + 1][i])});
  };

  const Stereo external = ExternalInput(i);
  Stereo externalPath = On(kExternalSkipsSlots) * external;
  std::array<Stereo, kMfxSlotCount> slotPaths;
#pragma GCC unroll 3
  for (int slot = 0; slot < kMfxSlotCount; ++slot) {
    const Stereo voices = SlotInput(slot, stereoBus(kMfxBus + 2 * slot));
    const Stereo processed = ThroughSlot(slot, voices, external, i);
    // Voices that a slot does not take go round it. Where half() is 0.5, a word of 0 gives 0.5,
    // doubled to 1 below, so they pass by in full; a word of 0.5 gives 0, and only the processed
    // signal remains.
    const double passedBy = Saturate(half() - words_[kSlotTakesVoices[slot]]);
    slotPaths[slot] = Saturate(2 * passedBy * voices + On(kSlotTakesVoices[slot]) * processed);
    externalPath = externalPath + On(kSlotTakesExternal[slot]) * processed;
  }

  PathSums paths;
  AddPath(paths, kInsert, Saturate(externalPath));
#pragma GCC unroll 3
  for (int slot = 0; slot < kMfxSlotCount; ++slot) {
    AddPath(paths, kSlots[slot], slotPaths[slot]);
    // Stored only after the loop above has read the old feeds, so that each slot hears the others
    // from the same earlier sample, whatever its number.
    feeds_[slot] = Saturate(words_[kSlots[slot].level] * slotPaths[slot]);
  }

  // The chorus has to come first, because its return is part of the reverb's input.
  const ChorusReturn chorus = ThroughChorus(paths.chorus, bus(kChorusBus), i);
  const Stereo reverb = ThroughReverb(paths.reverb, chorus, bus(kReverbBus), i);
  const auto reverbTo = [&](int output) {
    return Saturate(On(output) * On(kReverbOn) * reverb * words_[kReverbLevel]);
  };

  // A and B add their terms in different orders. Double addition rounds, so making them alike
  // could change the last bits.
  const Stereo sumA = pathsToA_.Run(paths.toA) + dryToA_.Run(stereoBus(kDryBusA)) + chorusToA_.Run(chorus.toA) +
                      reverbTo(kReverbOutputs.toA);
  const Stereo sumB = dryToB_.Run(stereoBus(kDryBusB)) + pathsToB_.Run(paths.toB) + chorusToB_.Run(chorus.toB) +
                      reverbTo(kReverbOutputs.toB);

  const Stereo a = OutputStage(kOutputA, ThroughMastering(Saturate(sumA), i));
  const Stereo b = OutputStage(kOutputB, Saturate(sumB));
  buses.outputs[0][i] = a.left;
  buses.outputs[1][i] = a.right;
  buses.outputs[2][i] = b.left;
  buses.outputs[3][i] = b.right;
}

// The instrument has no audio input, so this path carries only the block noise.
Stereo CDSP_sys_mix::ExternalInput(int i) {
  const Stereo gained = {noise() * coef(kExternalGain[0]), noise() * coef(kExternalGain[1])};
  const Stereo input = Saturate(gained * words_[kExternalLevel]);
  Send(EffectUnit::kInsert, i, On(kInsert.on) * input);
  return Saturate(On(kInsert.on) * Saturate(Return(EffectUnit::kInsert, i)) + On(kInsert.bypass) * input);
}

// A chained slot hears the others one sample late.
Stereo CDSP_sys_mix::SlotInput(int slot, Stereo bus) const {
#pragma GCC unroll 3
  for (int from = 0; from < kMfxSlotCount; ++from) {
    // A feed already includes the sending slot's level, so a slot that is turned down also feeds
    // the others less.
    if (from != slot) bus = bus + On(kChain[from][slot]) * feeds_[from];
  }
  return Saturate(bus);
}

Stereo CDSP_sys_mix::ThroughSlot(int slot, Stereo voices, Stereo external, int i) {
  const PathWords& path = kSlots[slot];
  const Stereo input = On(kSlotTakesExternal[slot]) * external + On(kSlotTakesVoices[slot]) * voices;
  Send(MfxUnit(slot), i, On(path.on) * input);
  // On and bypass are separate words, so both parts can sound together while the words glide. The
  // bypass is run in every sample, whatever its word.
  return Saturate(On(path.on) * Noisy(Return(MfxUnit(slot), i)) +
                  On(path.bypass) * slotBypass_[slot].Run(Saturate(input)));
}

void CDSP_sys_mix::AddPath(PathSums& sums, const PathWords& path, Stereo signal) const {
  sums.toA = sums.toA + Saturate(On(path.outputs.toA) * words_[path.level] * signal);
  sums.toB = sums.toB + Saturate(On(path.outputs.toB) * words_[path.level] * signal);
  // The sends leave out the level: a path turned down to 0 still feeds the chorus and the reverb.
  sums.chorus += words_[path.chorusSend] * Mono(signal);
  sums.reverb += words_[path.reverbSend] * Mono(signal);
}

CDSP_sys_mix::ChorusReturn CDSP_sys_mix::ThroughChorus(double pathSend, double bus, int i) {
  const double on = On(kChorusOn);
  // The bus gain starts at 0.5, so the bus comes in at twice its size.
  Send(EffectUnit::kChorus, 0, i, on * (pathSend + 4 * coef(kSendBusGain) * chorusBus_.Run(bus)));
  const Stereo wet = Saturate(Return(EffectUnit::kChorus, i));
  // The chorus level scales only what goes to the outputs. The mono and send signals, which feed
  // the reverb, do not follow it.
  return {.toA = Saturate(On(kChorusOutputs.toA) * on * wet * words_[kChorusLevel]),
          .toB = Saturate(On(kChorusOutputs.toB) * on * wet * words_[kChorusLevel]),
          .mono = Mono(Saturate(on * wet)),
          .send = Saturate(Take(slots_[Index(EffectUnit::kChorus)]->out[2][i]))};
}

Stereo CDSP_sys_mix::ThroughReverb(double pathSend, const ChorusReturn& chorus, double bus, int i) {
  // The four sources are added before Send() clips the sum.
  const double send = reverbSend_.Run(pathSend) + words_[kChorusToReverb] * chorus.mono +
                      On(kChorusSendToReverb) * chorus.send + 4 * coef(kSendBusGain) * reverbBus_.Run(bus);
  Send(EffectUnit::kReverb, 0, i, On(kReverbOn) * send);
  // Returned without switch, routing or level, which reverbTo in MixSample() applies for each
  // output.
  return Saturate(Return(EffectUnit::kReverb, i));
}

Stereo CDSP_sys_mix::ThroughMastering(Stereo signal, int i) {
  Send(EffectUnit::kMastering, i, On(kMasteringOn) * signal);
  const Stereo wet = Saturate(Return(EffectUnit::kMastering, i));
  // The level scales the bypassed signal too, so it acts on output A even with the mastering off.
  return Saturate((On(kMasteringOn) * wet + On(kMasteringBypass) * signal) * words_[kMasteringLevel]);
}

Stereo CDSP_sys_mix::OutputStage(const OutputStageCoefs& stage, Stereo signal) const {
  const Stereo x = Saturate(signal * words_[kMasterLevel]);
  // With the starting words, 0.3 on the left gives 2 * 0.5 * 0.3 = 0.3 here and 4 * 0.5 * 0.3 =
  // 0.6 below; 0.6 would reach 1.2 and be clipped.
  const double left = 2 * coef(stage.leftToLeft) * x.left + 2 * coef(stage.rightToLeft) * x.right;
  const double right = 2 * coef(stage.leftToRight) * x.left + 2 * coef(stage.rightToRight) * x.right;
  return Saturate({4 * coef(stage.leftGain) * left, 4 * coef(stage.rightGain) * right});
}

void CDSP_sys_mix::Send(EffectUnit unit, int channel, int i, double signal) {
  // The noise is added after the clip, so it is there even when the signal is silent or at its
  // limit.
  slots_[Index(unit)]->in[channel][i] = Saturate(signal) + noise();
}

void CDSP_sys_mix::Send(EffectUnit unit, int i, Stereo signal) {
  const Stereo sent = Saturate(signal) + Stereo{noise(), noise()};
  slots_[Index(unit)]->in[0][i] = sent.left;
  slots_[Index(unit)]->in[1][i] = sent.right;
}

Stereo CDSP_sys_mix::Return(EffectUnit unit, int i) {
  SlotBuffers& slot = *slots_[Index(unit)];
  return {Take(slot.out[0][i]), Take(slot.out[1][i])};
}

}  // namespace qvl::fx
