// The mixer's fast path. While its words hold still, everything that ProcessPlain() works out from the words alone is
// the same in every sample, so it is worked out once here, in the same order; what is left goes four samples at a
// time, through the same operations in the same order.
//
// The instruction set is chosen function by function, never for the whole file, so that no inline function of a header
// is compiled with it.
#include <immintrin.h>

#include "effects/system/mix_program.h"

// A function marked with this cannot be inlined into an unmarked caller, so ProcessFast() enters
// AVX2 code through one real call, MixBlock(). Naming avx2 alone does not turn on fused
// multiply-add, which would round a product and its sum once instead of twice and so part from the
// plain path.
#define QVL_AVX2 [[gnu::target("avx2")]]

namespace qvl::fx {

using namespace mix;

namespace {

using Vector = __m256d;
// MixBlock() steps by this width, so kBlockSize must be a multiple of it; otherwise the last loads
// and stores would run past the block.
constexpr int kWidth = 4;

// Four samples of each side.
struct Sides {
  // One register for each side, so that a gain applies to four samples alike; the Stereo delay
  // lines interleave the sides, and Delay() converts between the two.
  Vector left, right;
};

// Gains that stand for the same product in every sample.
struct PathGains {
  double toA, toB, chorusSend, reverbSend;
};

struct SlotPlan {
  double takesExternal, takesVoices, on, bypass;
  double passedBy;  // Already doubled.
  PathGains path;
  double *left, *right;
  SlotBuffers* io;
  Stereo* bypassLine;
};

struct OutputPlan {
  double leftToLeft, rightToLeft, leftToRight, rightToRight, leftGain, rightGain;  // As the stage uses them.
};

// What one block needs, and the delay lines' windows on it.
struct MixPlan {
  double noise;
  double skipsSlots;
  Stereo insertSent;  // What the insert is sent, which carries only the block noise.
  double insertOn;
  Stereo insertBypass;
  SlotBuffers* insert;
  PathGains insertPath;
  SlotPlan slots[kMfxSlotCount];

  double chorusOn, busGain, chorusToA, chorusToB, chorusLevel;
  double* chorusVoices;
  double* chorusBusLine;
  SlotBuffers* chorus;

  double chorusToReverb, chorusSendToReverb, reverbOn, reverbToA, reverbToB, reverbLevel;
  double* reverbVoices;
  double *reverbSendLine, *reverbBusLine;
  SlotBuffers* reverb;

  double *dryA[2], *dryB[2];
  Stereo *pathsToALine, *pathsToBLine, *dryToALine, *dryToBLine, *chorusToALine, *chorusToBLine;

  double masteringOn, masteringBypass, masteringLevel, masterLevel;
  SlotBuffers* mastering;
  OutputPlan outputA, outputB;
  double* outputs[4];
};

QVL_AVX2 inline Vector Load(const double* from) { return _mm256_loadu_pd(from); }
QVL_AVX2 inline void Store(double* to, Vector x) { _mm256_storeu_pd(to, x); }
QVL_AVX2 inline Vector Splat(double x) { return _mm256_set1_pd(x); }

// As the plain path's Saturate(): a NaN becomes 0.
QVL_AVX2 inline Vector Saturate(Vector x) {
  // Min and max do not clear a NaN. The ordered compare gives zero bits in a NaN lane and one bits
  // elsewhere, so the AND makes that lane 0 and leaves the others as clamped: 1.5 becomes 1, -3
  // becomes -1.
  return _mm256_and_pd(_mm256_min_pd(Splat(1), _mm256_max_pd(Splat(-1), x)), _mm256_cmp_pd(x, x, _CMP_ORD_Q));
}
QVL_AVX2 inline Sides Saturate(Sides x) { return {Saturate(x.left), Saturate(x.right)}; }
QVL_AVX2 inline Sides operator+(Sides a, Sides b) { return {a.left + b.left, a.right + b.right}; }
QVL_AVX2 inline Sides operator*(double gain, Sides x) { return {gain * x.left, gain * x.right}; }
QVL_AVX2 inline Vector Mono(Sides x) { return 0.5 * x.left + 0.5 * x.right; }
QVL_AVX2 inline Sides Splat(Stereo x) { return {Splat(x.left), Splat(x.right)}; }

// Heals a NaN in place, as the plain path's Take() does.
QVL_AVX2 inline Vector Take(double* samples) {
  const Vector x = Load(samples);
  const Vector nan = _mm256_cmp_pd(x, x, _CMP_UNORD_Q);
  // The store is skipped unless one of the four samples is a NaN. When one is, the zero must go
  // back to the buffer so that later readers do not meet the NaN again.
  if (_mm256_movemask_pd(nan) == 0) return x;
  const Vector healed = _mm256_blendv_pd(x, Vector{}, nan);
  Store(samples, healed);
  return healed;
}
QVL_AVX2 inline Sides Take(double* left, double* right) { return {Take(left), Take(right)}; }
QVL_AVX2 inline Sides Return(SlotBuffers& slot, int i) { return Take(&slot.out[0][i], &slot.out[1][i]); }

// Here the clamp follows the noise, so the result stays within -1 to 1. Send() clamps first and
// adds the noise afterwards, so the two orders are not interchangeable.
QVL_AVX2 inline Vector Noisy(Vector x, double noise) { return Saturate(x + noise); }
QVL_AVX2 inline Sides Noisy(Sides x, double noise) { return Saturate(x + Splat(Stereo{noise, noise})); }

QVL_AVX2 inline void Send(SlotBuffers& slot, int channel, int i, Vector x, double noise) {
  Store(&slot.in[channel][i], Saturate(x) + noise);
}
QVL_AVX2 inline void Send(SlotBuffers& slot, int i, Sides x, double noise) {
  const Sides sent = Saturate(x) + Splat(Stereo{noise, noise});
  Store(&slot.in[0][i], sent.left);
  Store(&slot.in[1][i], sent.right);
}

// A delay line's four samples, and the four that take their place.
QVL_AVX2 inline Vector Delay(double* line, Vector x) {
  const Vector delayed = Load(line);
  Store(line, x);
  return delayed;
}
QVL_AVX2 inline Sides Delay(Stereo* line, Sides x) {
  // Reads four Stereo values as eight doubles in a row, which needs Stereo to be just left and
  // right with no padding.
  double* words = &line->left;
  const Vector first = Load(words), second = Load(words + kWidth);  // Left and right, sample by sample.
  // Unpacking works within 128-bit halves. From L0 R0 L1 R1 and L2 R2 L3 R3 the low unpack gives
  // L0 L2 L1 L3, and 0xD8 swaps the two middle lanes to give L0 L1 L2 L3.
  const Sides delayed = {_mm256_permute4x64_pd(_mm256_unpacklo_pd(first, second), 0xD8),
                         _mm256_permute4x64_pd(_mm256_unpackhi_pd(first, second), 0xD8)};
  // The way back: with the middle lanes swapped first, to L0 L2 L1 L3 and R0 R2 R1 R3, unpacking
  // yields L0 R0 L1 R1 and then L2 R2 L3 R3.
  const Vector left = _mm256_permute4x64_pd(x.left, 0xD8), right = _mm256_permute4x64_pd(x.right, 0xD8);
  Store(words, _mm256_unpacklo_pd(left, right));
  Store(words + kWidth, _mm256_unpackhi_pd(left, right));
  return delayed;
}

struct PathSums {
  Sides toA{}, toB{};
  Vector chorus{}, reverb{};
};

QVL_AVX2 inline void AddPath(PathSums& sums, const PathGains& path, Sides signal) {
  // Each path is clamped before it joins an output sum, but the sums may pass 1 until MixFour()
  // clamps them. The sends add up unclamped, and Send() limits them at the slot.
  sums.toA = sums.toA + Saturate(path.toA * signal);
  sums.toB = sums.toB + Saturate(path.toB * signal);
  sums.chorus = sums.chorus + path.chorusSend * Mono(signal);
  sums.reverb = sums.reverb + path.reverbSend * Mono(signal);
}

QVL_AVX2 inline Sides OutputStage(const OutputPlan& stage, double masterLevel, Sides signal) {
  const Sides x = Saturate(masterLevel * signal);
  // The crossed pair may pass 1 here, as the clamp comes after the side gains: 1.5 with a gain of
  // 0.5 leaves as 0.75, where an earlier clamp would give 0.5.
  const Vector left = stage.leftToLeft * x.left + stage.rightToLeft * x.right;
  const Vector right = stage.leftToRight * x.left + stage.rightToRight * x.right;
  return Saturate(Sides{stage.leftGain * left, stage.rightGain * right});
}

// The slot outputs read here answer to the previous block, and the inputs written here are for the
// next run. Delay() both reads and replaces its four samples, so a line must be passed through
// exactly once for each i.
QVL_AVX2 void MixFour(MixPlan& plan, int i) {
  const double noise = plan.noise;

  // insertSent already holds its clamp and noise, so it is stored directly; Send() would add the
  // noise twice.
  Store(&plan.insert->in[0][i], Splat(plan.insertSent.left));
  Store(&plan.insert->in[1][i], Splat(plan.insertSent.right));
  const Sides external = Saturate(plan.insertOn * Saturate(Return(*plan.insert, i)) + Splat(plan.insertBypass));
  Sides externalPath = plan.skipsSlots * external;
  Sides slotPaths[kMfxSlotCount];
#pragma GCC unroll 3
  for (int slot = 0; slot < kMfxSlotCount; ++slot) {
    SlotPlan& s = plan.slots[slot];
    const Sides voices = Saturate(Noisy(Take(s.left + i, s.right + i), noise));
    const Sides input = s.takesExternal * external + s.takesVoices * voices;
    Send(*s.io, i, s.on * input, noise);
    // The slot's return belongs to the input of one block ago, so the bypassed input is held back
    // by one block to meet it. The line is fed even with the bypass at 0, so its past is right
    // when the switch turns on.
    const Sides processed =
        Saturate(s.on * Noisy(Return(*s.io, i), noise) + s.bypass * Delay(s.bypassLine + i, Saturate(input)));
    // passedBy falls from 2 * half() to 0 as the takes-voices word rises from 0 to half(), so
    // voices that the slot does not take go round it.
    slotPaths[slot] = Saturate(s.passedBy * voices + s.takesVoices * processed);
    externalPath = externalPath + s.takesExternal * processed;
  }

  PathSums paths;
  AddPath(paths, plan.insertPath, Saturate(externalPath));
#pragma GCC unroll 3
  for (int slot = 0; slot < kMfxSlotCount; ++slot) {
    AddPath(paths, plan.slots[slot].path, slotPaths[slot]);
  }

  // The chorus.
  const Vector chorusBus = Noisy(Take(plan.chorusVoices + i), noise);
  // Slot returns are one block late, so the chorus bus waits one block before it joins them.
  Send(*plan.chorus, 0, i, plan.chorusOn * (paths.chorus + plan.busGain * Delay(plan.chorusBusLine + i, chorusBus)),
       noise);
  const Sides wet = Saturate(Return(*plan.chorus, i));
  const Sides chorusToA = Saturate(plan.chorusLevel * (plan.chorusToA * wet));
  const Sides chorusToB = Saturate(plan.chorusLevel * (plan.chorusToB * wet));
  // The reverb's share of the chorus takes the on switch but not the chorus level, so turning that
  // level down leaves the reverb's input as it was.
  const Vector chorusMono = Mono(Saturate(plan.chorusOn * wet));
  const Vector chorusSend = Saturate(Take(&plan.chorus->out[2][i]));

  // The reverb.
  const Vector reverbBus = Noisy(Take(plan.reverbVoices + i), noise);
  // A slot's return is one block late and waits one more here; the chorus return is one block
  // behind an input that was itself one block late; and the reverb bus waits two. They meet two
  // blocks after the voices.
  const Vector send = Delay(plan.reverbSendLine + i, paths.reverb) + plan.chorusToReverb * chorusMono +
                      plan.chorusSendToReverb * chorusSend + plan.busGain * Delay(plan.reverbBusLine + i, reverbBus);
  Send(*plan.reverb, 0, i, plan.reverbOn * send, noise);
  const Sides reverb = Saturate(Return(*plan.reverb, i));

  // The reverb's return adds the third block by itself, so it needs no line. The others wait until
  // they match: one block for the chorus, two for the slots' paths and three, or 96 samples, for
  // the dry bus.
  const Sides sumA = Delay(plan.pathsToALine + i, paths.toA) +
                     Delay(plan.dryToALine + i, Noisy(Take(plan.dryA[0] + i, plan.dryA[1] + i), noise)) +
                     Delay(plan.chorusToALine + i, chorusToA) + Saturate(plan.reverbLevel * (plan.reverbToA * reverb));
  const Sides sumB = Delay(plan.dryToBLine + i, Noisy(Take(plan.dryB[0] + i, plan.dryB[1] + i), noise)) +
                     Delay(plan.pathsToBLine + i, paths.toB) + Delay(plan.chorusToBLine + i, chorusToB) +
                     Saturate(plan.reverbLevel * (plan.reverbToB * reverb));

  // The mastering, on output A.
  const Sides mastered = Saturate(sumA);
  Send(*plan.mastering, i, plan.masteringOn * mastered, noise);
  const Sides masteringWet = Saturate(Return(*plan.mastering, i));
  const Sides a =
      OutputStage(plan.outputA, plan.masterLevel,
                  Saturate(plan.masteringLevel * (plan.masteringOn * masteringWet + plan.masteringBypass * mastered)));
  const Sides b = OutputStage(plan.outputB, plan.masterLevel, Saturate(sumB));
  Store(plan.outputs[0] + i, a.left);
  Store(plan.outputs[1] + i, a.right);
  Store(plan.outputs[2] + i, b.left);
  Store(plan.outputs[3] + i, b.right);
}

QVL_AVX2 void MixBlock(MixPlan& plan) {
  for (int i = 0; i < kBlockSize; i += kWidth) MixFour(plan, i);
}

}  // namespace

void CDSP_sys_mix::ProcessFast(const MixBuses& buses) {
  if (!SamplesStandApart()) return ProcessPlain(buses);
  const auto slot = [&](EffectUnit unit) { return slots_[Index(unit)]; };
  const auto path = [&](const PathWords& words) {
    // A switch word of 0.5 and a level of 0.8 give 2 * 0.5 * 0.8 = 0.8. The level acts on the two
    // outputs; the sends go without it.
    return PathGains{.toA = On(words.outputs.toA) * words_[words.level],
                     .toB = On(words.outputs.toB) * words_[words.level],
                     .chorusSend = words_[words.chorusSend],
                     .reverbSend = words_[words.reverbSend]};
  };
  const auto output = [&](const OutputStageCoefs& stage) {
    // The matrix coefficients stand at half and the gains at a quarter of their effect: 0.5 and
    // 0.25 both act as 1.
    return OutputPlan{2 * coef(stage.leftToLeft),   2 * coef(stage.rightToLeft), 2 * coef(stage.leftToRight),
                      2 * coef(stage.rightToRight), 4 * coef(stage.leftGain),    4 * coef(stage.rightGain)};
  };

  MixPlan plan;
  plan.noise = noise();
  // As ExternalInput() works it out.
  const Stereo gained = {noise() * coef(kExternalGain[0]), noise() * coef(kExternalGain[1])};
  const Stereo input = Saturate(gained * words_[kExternalLevel]);
  plan.insertSent = Saturate(On(kInsert.on) * input) + Stereo{noise(), noise()};
  plan.insertOn = On(kInsert.on);
  plan.insertBypass = On(kInsert.bypass) * input;
  plan.insert = slot(EffectUnit::kInsert);
  plan.insertPath = path(kInsert);
  plan.skipsSlots = On(kExternalSkipsSlots);
  for (int s = 0; s < kMfxSlotCount; ++s) {
    // Slot s takes the bus codes 2 * s and 2 * s + 1 above kMfxBus; slot 2 ends at code 5, just
    // below kChorusBus.
    plan.slots[s] = {.takesExternal = On(kSlotTakesExternal[s]),
                     .takesVoices = On(kSlotTakesVoices[s]),
                     .on = On(kSlots[s].on),
                     .bypass = On(kSlots[s].bypass),
                     .passedBy = 2 * Saturate(half() - words_[kSlotTakesVoices[s]]),
                     .path = path(kSlots[s]),
                     .left = buses.voices[kMfxBus + 2 * s],
                     .right = buses.voices[kMfxBus + 2 * s + 1],
                     .io = slot(MfxUnit(s)),
                     .bypassLine = slotBypass_[s].Window(kBlockSize)};
  }

  plan.chorusOn = On(kChorusOn);
  plan.busGain = 4 * coef(kSendBusGain);
  plan.chorusToA = On(kChorusOutputs.toA) * plan.chorusOn;
  plan.chorusToB = On(kChorusOutputs.toB) * plan.chorusOn;
  plan.chorusLevel = words_[kChorusLevel];
  plan.chorusVoices = buses.voices[kChorusBus];
  plan.chorusBusLine = chorusBus_.Window(kBlockSize);
  plan.chorus = slot(EffectUnit::kChorus);

  plan.chorusToReverb = words_[kChorusToReverb];
  plan.chorusSendToReverb = On(kChorusSendToReverb);
  plan.reverbOn = On(kReverbOn);
  plan.reverbToA = On(kReverbOutputs.toA) * On(kReverbOn);
  plan.reverbToB = On(kReverbOutputs.toB) * On(kReverbOn);
  plan.reverbLevel = words_[kReverbLevel];
  plan.reverbVoices = buses.voices[kReverbBus];
  plan.reverbSendLine = reverbSend_.Window(kBlockSize);
  plan.reverbBusLine = reverbBus_.Window(kBlockSize);
  plan.reverb = slot(EffectUnit::kReverb);

  plan.dryA[0] = buses.voices[kDryBusA];
  plan.dryA[1] = buses.voices[kDryBusA + 1];
  plan.dryB[0] = buses.voices[kDryBusB];
  plan.dryB[1] = buses.voices[kDryBusB + 1];
  plan.pathsToALine = pathsToA_.Window(kBlockSize);
  plan.pathsToBLine = pathsToB_.Window(kBlockSize);
  plan.dryToALine = dryToA_.Window(kBlockSize);
  plan.dryToBLine = dryToB_.Window(kBlockSize);
  plan.chorusToALine = chorusToA_.Window(kBlockSize);
  plan.chorusToBLine = chorusToB_.Window(kBlockSize);

  plan.masteringOn = On(kMasteringOn);
  plan.masteringBypass = On(kMasteringBypass);
  plan.masteringLevel = words_[kMasteringLevel];
  plan.masterLevel = words_[kMasterLevel];
  plan.mastering = slot(EffectUnit::kMastering);
  plan.outputA = output(kOutputA);
  plan.outputB = output(kOutputB);
  std::ranges::copy(buses.outputs, plan.outputs);

  MixBlock(plan);
  // The samples went in fours, but StepSample() is still owed once for each. The smoothed words
  // need no step, since none is moving.
  for (int i = 0; i < kBlockSize; ++i) StepSample();
}

}  // namespace qvl::fx
