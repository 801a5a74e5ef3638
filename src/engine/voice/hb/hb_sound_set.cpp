// The instruments of the built-in sound set. A program names a wave and a manner of playing it, and perhaps a second
// layer; its variations are derived from that.
#include <boost/container/static_vector.hpp>
#include <span>
#include <vector>

#include "engine/params/hb_catalogue.h"
#include "engine/voice/hb/hb_instrument.h"

namespace qvl::voice {
namespace {

// The numbers under which data/waves/internal defines them.
// clang-format off
enum Wave {
  // A run without an explicit number counts up from the name before it, so a name put into the
  // middle renumbers those after it and they no longer match the wave data. kNoWave marks a layer
  // that is not there.
  kNoWave = 0,
  kSaw = 1, kSquare, kTriangle, kSine, kPulse40, kPulse25,
  kWarmSaw = 10, kBrightSaw, kSoftSquare, kSawAndSub, kOctaveSaw, kResoSaw, kSyncLow, kSyncHigh, kSyncSweep, kPwm, kSawStack,
  kFmHollow = 30, kFmBrassy, kFmGlassy, kFmNasal, kFoldedSine,
  kBuzz = 40, kVowelAh, kVowelOo,
  kDrawbarJazz = 60, kDrawbarFull, kDrawbarSoft, kDrawbarRock, kOrganPing, kComboOrgan, kPipeFlute, kPipeOpen, kPipeChorus,
  kPipeReed, kAccordion,
  kGrandHard = 80, kGrandSoft = 82, kTineSoft = 84, kTineHard, kReedEpSoft, kReedEpHard, kFmPiano, kClav, kHarpsichord,
  kNylonGuitar = 120, kSteelGuitar, kCleanGuitar, kJazzGuitar, kMutedGuitar, kHarp, kBanjo, kZither, kPizzicato,
  kFingerBass = 150, kPickBass, kSlapBass, kFretless, kUprightBass, kFmBass, kRubberBass,
  kMarimba = 180, kXylophone, kVibraphone, kGlockenspiel, kCelesta, kMusicBox, kThumbPiano, kTubularBell, kTowerBell,
  kFmBell, kGlassBell, kSteelPan, kTimpani,
  kStrings = 220, kSoftStrings = 222, kMarcato, kViolin, kCello, kSynthString,
  kTrumpet = 240, kTrombone, kHorn, kTuba, kMuteTrumpet, kBrassBand, kHornSection = 247,
  kFlute = 260, kPanPipe, kClarinet, kOboe, kBassoon, kAltoSax, kTenorSax, kHarmonica,
  kChoirAh = 280, kChoirOh = 282, kChoirOo, kAirVoice,
  kWhiteNoise = 300, kPinkNoise, kRumble, kBreath, kMetalNoise,
  kKeyClick = 320, kHammerThump, kPickScrape, kChiff, kMetalTick, kZap,
  kKick = 340, kKickSoft, kKickDeep,
  kSnare = 350, kSnareSoft, kSnareTight, kSideStick = 357, kClap, kFingerSnap,
  kTomLow = 365, kTomHigh, kTomAnalog,
  kHatClosed = 370, kHatOpen, kHatPedal, kCrash = 375, kSplash, kChina, kRide, kRideBell,
  kCowbell = 390, kTambourine, kShaker, kMaracas, kCongaOpen, kCongaSlap, kBongo, kTimbale, kAgogo, kClaves, kWoodBlock,
  kTriangleHit, kGuiro, kWhistle, kCuica, kRattle, kCastanets, kSleighBells, kChimeTree, kScratch,
};
// clang-format on

using Manner = void (*)(HbPartial&);

// Every level is 127, so after the attack nothing falls until the release. A sound that should
// fade while the key is held has to get that from its wave.
constexpr HbEnvelopeShape Sustained(int attack, int release) {
  return {{attack, 0, 0, 0}, {127, 127, 127, 127}, release, 0, 0, 40};
}
// Full at once, then down to 0 over the third stage, so the sound ends even while the key is held.
// The times are indices for HbTimeMs(): 112 is about 13.4 s and 122 about 19.8 s.
constexpr HbEnvelopeShape Dying(int time, int release) { return {{0, 0, time, 0}, {127, 127, 0, 0}, release, 0, 50}; }

// The envelope is left flat, so only the key and the velocity move the cutoff.
constexpr HbFilterSettings Touch(int cutoff, int velocitySens) {
  return {
      .type = HbFilterType::kLowPass, .cutoff = cutoff, .keyFollow = 4, .velocitySens = velocitySens, .envelope = {}};
}

// Note the order of the arguments: the depth stands between the two times. The envelope climbs to
// the depth and falls back to 0, which is the plain cutoff again. Less damping means more
// resonance: HbResonance() makes 28 of a damping of 20, but 2 of 30.
constexpr HbFilterSettings Swept(int cutoff, int damping, int attack, int depth, int decay) {
  HbFilterSettings filter = Touch(cutoff, 16);
  filter.damping = damping;
  filter.envelope = {{attack, decay, 0, 0}, {depth, 0, 0, 0}, 64};
  return filter;
}

// An LFO's pitch depth is in tenths of a cent, while the levels of a pitch envelope are in cents.
// Vibrato(14) therefore stores 140.
constexpr HbLfoSettings Vibrato(int cents) { return {.delay = 28, .fade = 32, .depths = {.pitch = 10 * cents}}; }

// Replaces both settings whole, so a manner must call it first and make its own changes
// afterwards. Pitch, LFOs, window and level keep what they had.
void Play(HbPartial& partial, const HbEnvelopeShape& amplitude, const HbFilterSettings& filter) {
  partial.amplitude = amplitude;
  partial.filter = filter;
}

void Hammered(HbPartial& p) { Play(p, Dying(122, 36), Touch(122, 36)); }
void Plucked(HbPartial& p) { Play(p, Dying(116, 30), Touch(124, 28)); }
void Ringing(HbPartial& p) { Play(p, Dying(112, 72), Touch(127, 16)); }
// The envelope holds at full level, so the wave itself shapes the stroke.
void Struck(HbPartial& p) { Play(p, Sustained(0, 96), Touch(127, 12)); }
// Organ keys hardly answer the touch.
void Keyed(HbPartial& p) {
  Play(p, Sustained(0, 14), Touch(127, 0));
  p.window.velocityCurve = 3;
}
void Piped(HbPartial& p) { Play(p, Sustained(6, 40), Touch(127, 0)); }
void Section(HbPartial& p) { Play(p, Sustained(8, 50), Touch(122, 20)); }
void Swelling(HbPartial& p) { Play(p, Sustained(32, 68), Touch(112, 12)); }
void Lead(HbPartial& p) { Play(p, Sustained(0, 16), Touch(120, 12)); }
void Squelchy(HbPartial& p) {
  Play(p, Sustained(0, 16), Swept(72, 20, 0, 44, 30));
  p.filter.envelope.velocityDepth = 60;
  // Scaled and not set, so that a level given by PartialsOf() still counts: 67 would become 53.
  p.level = p.level * 4 / 5;  // For the resonance.
}

// The harder the note, the brighter its swell.
void Brassy(HbPartial& p) {
  Play(p, Sustained(3, 26), Swept(96, 30, 8, 24, 40));
  p.filter.envelope.velocityDepth = 75;
}
// By HbTimeMs() the filter climbs for about 1.7 s and falls back over some 3.2 s.
void Sweeping(HbPartial& p) { Play(p, Sustained(28, 72), Swept(64, 20, 60, 52, 76)); }
void Stabbed(HbPartial& p) { Play(p, Dying(60, 48), Touch(127, 12)); }

void Bowed(HbPartial& p) {
  Play(p, Sustained(5, 34), Touch(122, 20));
  // In these manners the first LFO is kept for vibrato, and the second takes the other effects.
  p.lfos[0] = Vibrato(14);
}

void Blown(HbPartial& p) {
  Play(p, Sustained(2, 22), Touch(122, 28));
  p.lfos[0] = Vibrato(8);
}

void Trembling(HbPartial& p) {
  Section(p);
  // By HbLfoRate() a rate of 100 is 10 Hz.
  p.lfos[1] = {.waveform = HbWaveform::kTriangle, .rate = 100, .depths = {.amplitude = 20000}};
}

void Wandering(HbPartial& p) {
  Play(p, Sustained(36, 72), Touch(88, 0));
  p.filter.damping = 20;
  p.lfos[1] = {.waveform = HbWaveform::kRandomGlide, .rate = 30, .depths = {.filter = 6000}};
}

// The percussion programs rise by a quarter tone with each key.
void Drummed(HbPartial& p) {
  Struck(p);
  p.keyFollow = 5;
}

// It strikes up to seven semitones sharp, as hard as it is played, and falls.
void Zapped(HbPartial& p) {
  Drummed(p);
  p.pitch = {.times = {0, 30, 0, 0}, .levels = {700, 0, 0, 0}, .startLevel = 700, .velocityDepth = 80};
}

void Rising(HbPartial& p) {
  // Climbs for about 1.8 s and is cut off within some 28 ms, since the second level is already 0.
  Play(p, {{62, 4, 0, 0}, {127, 0, 0, 0}, 12}, Touch(127, 0));
  p.keyFollow = 5;
}

void Surging(HbPartial& p) {
  Play(p, Sustained(52, 80), Touch(96, 0));
  p.keyFollow = 2;
  // Rate 2 is 0.2 Hz, so one swell takes five seconds. The filter opens along with the level, as
  // one LFO drives both.
  p.lfos[1] = {.waveform = HbWaveform::kSwell, .rate = 2, .depths = {.filter = 5000, .amplitude = 16000}};
}

void Chirping(HbPartial& p) {
  Keyed(p);
  // Starts 300 cents flat, shoots up to 500 cents sharp in about 68 ms and settles on the key's
  // pitch some 109 ms later.
  p.pitch = {{8, 12, 0, 0}, {500, 0, 0, 0}, 0, -300};
  p.lfos[1] = {.waveform = HbWaveform::kSawtooth, .rate = 80, .depths = {.pitch = 3000, .amplitude = 24000}};
}

void Warbling(HbPartial& p) {
  Keyed(p);
  // 2000 is 200 cents, and the square wave jumps between the two pitches about 16 times a second.
  p.lfos[1] = {.waveform = HbWaveform::kSquare, .rate = 108, .depths = {.pitch = 2000}};
}

// Each blade thumps, and dies away before the next.
void Chopping(HbPartial& p) {
  Swelling(p);
  // Rate 102 lies in the coarser part of the table, at about 11.5 Hz, which leaves each thump some
  // 87 ms.
  p.lfos[1] = {.waveform = HbWaveform::kFallingCurve, .rate = 102, .depths = {.amplitude = 30000}};
}

// A filter that runs through the same few steps again and again.
void Patterned(HbPartial& p) {
  Wandering(p);
  // Replaces the random LFO that Wandering() has just set, but keeps its slow attack, cutoff and
  // damping.
  p.lfos[1] = {.waveform = HbWaveform::kGlidingPattern, .rate = 40, .depths = {.filter = 6000}};
}

// The noise of the key coming back.
void LetGo(HbPartial& p) {
  Play(p, Dying(30, 30), Touch(110, 20));
  p.soundsOnRelease = true;
  // Overrides the level that PartialsOf() gives to layered partials, which works because the
  // manner runs after it.
  p.level = 41;
}

// A layer that names a wave must name a manner too: PartialsOf() calls it without a check, and
// skips only layers with kNoWave.
struct Layer {
  Wave wave = kNoWave;
  Manner manner = nullptr;
  int coarse = 0;
  int fine = 0;
};

// What a whole program adds to its partials, after their manners.
using Finish = void (*)(std::span<HbPartial>);

// A piano's strings: stretched octaves, and a treble that is softer than the bass.
void Strung(std::span<HbPartial> partials) {
  for (HbPartial& p : partials) {
    p.tuning = 1;
    // Key curve 4 is a straight line through zero at middle C. Its values are attenuations, so
    // keys above lose level and keys below gain it.
    p.levelKeyCurve = 4;
    p.levelKeyDepth = 40;
  }
}

// The second string is struck late, the more so the lower the note.
void Detuned(std::span<HbPartial> partials) {
  Strung(partials);
  // Needs a program that yields at least two partials, as the index is not checked.
  partials[1].delay = 2;
  partials[1].delayKeyFollow = 100;
}

// Tuned to the drone.
void Droning(std::span<HbPartial> partials) {
  // Row 2 of the tunings, with pure triads on C, F and G, lets the chords stand still against a
  // held note.
  for (HbPartial& p : partials) p.tuning = 2;
}

// PartialsOf() turns this into partials: first the layers with their manners, then a twin for hard
// playing, and `finish` last, so that it reaches the twin as well.
struct Program {
  Layer first;
  Layer second = {};
  Finish finish = nullptr;
};

// Eight programs to a family, in the General MIDI order.
// clang-format off
constexpr Program kPrograms[] = {
    // Pianos.
    {{kGrandSoft, Hammered}, {}, Strung}, {{kGrandHard, Hammered}, {}, Strung}, {{kGrandHard, Hammered}, {kReedEpSoft, Hammered}},
    {{kGrandHard, Hammered, 0, -12}, {kGrandHard, Hammered, 0, 12}, Detuned}, {{kTineSoft, Hammered}}, {{kFmPiano, Hammered}},
    {{kHarpsichord, Plucked}, {kKeyClick, LetGo}}, {{kClav, Plucked}},
    // Tuned percussion.
    {{kCelesta, Ringing}}, {{kGlockenspiel, Ringing}}, {{kMusicBox, Ringing}}, {{kVibraphone, Plucked}},
    {{kMarimba, Ringing}}, {{kXylophone, Ringing}}, {{kTubularBell, Ringing}}, {{kZither, Ringing}},
    // Organs.
    {{kDrawbarFull, Keyed}}, {{kDrawbarJazz, Keyed}, {kOrganPing, Stabbed}}, {{kDrawbarRock, Keyed}}, {{kPipeChorus, Piped}},
    {{kPipeReed, Piped}}, {{kAccordion, Keyed}}, {{kHarmonica, Blown}}, {{kAccordion, Keyed}, {kAccordion, Keyed, -12}},
    // Guitars.
    {{kNylonGuitar, Plucked}}, {{kSteelGuitar, Plucked}}, {{kJazzGuitar, Plucked}}, {{kCleanGuitar, Plucked}},
    {{kMutedGuitar, Plucked}}, {{kSyncLow, Hammered}}, {{kSyncHigh, Hammered}, {kBuzz, Hammered}}, {{kJazzGuitar, Ringing, 12}},
    // Basses.
    {{kUprightBass, Plucked}}, {{kFingerBass, Plucked}}, {{kPickBass, Plucked}}, {{kFretless, Plucked}},
    {{kSlapBass, Plucked}}, {{kSlapBass, Plucked}, {kPickBass, Plucked}}, {{kSaw, Squelchy}}, {{kFmBass, Lead}},
    // Strings.
    {{kViolin, Bowed}}, {{kViolin, Bowed}, {kCello, Bowed}}, {{kCello, Bowed}}, {{kCello, Section}},
    {{kStrings, Trembling}}, {{kPizzicato, Ringing}}, {{kHarp, Ringing}}, {{kTimpani, Ringing}},
    // Ensembles.
    {{kStrings, Section}}, {{kSoftStrings, Swelling}}, {{kSynthString, Section}}, {{kSawStack, Swelling}},
    {{kChoirAh, Section}}, {{kChoirOo, Section}}, {{kAirVoice, Section}}, {{kMarcato, Stabbed}, {kBrassBand, Stabbed, -12}},
    // Brass.
    {{kTrumpet, Blown}}, {{kTrombone, Blown}}, {{kTuba, Blown}}, {{kMuteTrumpet, Blown}},
    {{kHorn, Section}}, {{kBrassBand, Blown}}, {{kSawStack, Brassy}}, {{kFmBrassy, Brassy}},
    // Reeds.
    {{kAltoSax, Blown}, {kClarinet, Blown}}, {{kAltoSax, Blown}}, {{kTenorSax, Blown}}, {{kTenorSax, Blown}, {kBassoon, Blown}},
    {{kOboe, Blown}}, {{kOboe, Bowed}}, {{kBassoon, Blown}}, {{kClarinet, Blown}},
    // Pipes.
    {{kFlute, Bowed}}, {{kFlute, Blown}}, {{kPipeFlute, Blown}}, {{kPanPipe, Blown}},
    {{kTriangle, Blown}, {kBreath, Stabbed}}, {{kPanPipe, Bowed}, {kChiff, Struck}}, {{kSine, Bowed}}, {{kTriangle, Blown}},
    // Leads.
    {{kSquare, Lead}}, {{kSaw, Lead}}, {{kPanPipe, Lead}, {kTriangle, Lead}}, {{kSoftSquare, Lead}, {kChiff, Struck}},
    {{kSyncSweep, Lead}}, {{kVowelAh, Bowed}}, {{kSaw, Lead}, {kSaw, Lead, 7}}, {{kSawAndSub, Squelchy}},
    // Pads.
    {{kSoftStrings, Swelling}, {kGlassBell, Ringing}}, {{kWarmSaw, Swelling}}, {{kPwm, Brassy}}, {{kChoirOh, Swelling}},
    {{kFmGlassy, Swelling}}, {{kFmNasal, Sweeping}}, {{kAirVoice, Swelling}, {kPwm, Swelling}}, {{kSawStack, Sweeping}},
    // Textures.
    {{kFmBell, Ringing}, {kPwm, Wandering}}, {{kWarmSaw, Sweeping}, {kWarmSaw, Sweeping, 7}}, {{kGlassBell, Ringing}},
    {{kNylonGuitar, Ringing}, {kSoftStrings, Swelling}}, {{kAirVoice, Ringing}, {kFmBell, Ringing}}, {{kVowelOo, Wandering}},
    {{kChoirOo, Trembling}}, {{kResoSaw, Patterned}},
    // Folk instruments.
    {{kZither, Ringing}, {kFmNasal, Ringing}, Droning}, {{kBanjo, Plucked}}, {{kBanjo, Stabbed}}, {{kZither, Plucked}},
    {{kThumbPiano, Ringing}}, {{kPipeReed, Keyed}, {kOboe, Keyed}, Droning}, {{kViolin, Blown}},
    {{kOboe, Blown}, {kFmNasal, Blown}, Droning},
    // Percussion.
    {{kGlassBell, Stabbed}}, {{kAgogo, Drummed}}, {{kSteelPan, Ringing}}, {{kWoodBlock, Drummed}},
    {{kTomLow, Drummed, -7}}, {{kTomHigh, Drummed}}, {{kTomAnalog, Zapped}}, {{kMetalNoise, Rising}},
    // Noises.
    {{kPickScrape, Drummed}}, {{kBreath, Stabbed}}, {{kPinkNoise, Surging}}, {{kSine, Chirping, 24}},
    {{kFmGlassy, Warbling, 12}}, {{kRumble, Chopping}}, {{kPinkNoise, Trembling}}, {{kSnare, Drummed, -10}, {kKickDeep, Drummed}},
};

struct Drum {
  Wave wave;
  int coarse = 0;
  // Zero keeps the long default of PartialOf(). By HbTimeMs() 40 is about 0.67 s and 44 about 0.81
  // s.
  int dieAway = 0;  // A time index, for an instrument that is shorter than its wave.
};

// The General MIDI percussion map, from kHbFirstDrumKey.
constexpr Drum kDrums[] = {
    {kZap}, {kFingerSnap, -5}, {kScratch, 2}, {kScratch, -3}, {kClaves, -7}, {kKeyClick}, {kWoodBlock, 7}, {kTriangleHit, -12},
    {kKickSoft}, {kKick}, {kSideStick}, {kSnare}, {kClap}, {kSnareTight},                            // Keys 35 to 40.
    {kTomLow, -4}, {kHatClosed}, {kTomLow, -1}, {kHatPedal}, {kTomLow, 2}, {kHatOpen},               // 41
    {kTomHigh, -3}, {kTomHigh}, {kCrash}, {kTomHigh, 3}, {kRide}, {kChina},                          // 47
    {kRideBell}, {kTambourine}, {kSplash}, {kCowbell}, {kCrash, -2}, {kRattle}, {kRide, -2},         // 53
    {kBongo, 3}, {kBongo, -3}, {kCongaSlap}, {kCongaOpen}, {kCongaOpen, -5},                         // 60
    {kTimbale, 2}, {kTimbale, -4}, {kAgogo, 2}, {kAgogo, -3}, {kShaker, 3}, {kMaracas},              // 65
    {kWhistle, 2, 44}, {kWhistle}, {kGuiro, 4, 40}, {kGuiro}, {kClaves},                             // 71
    {kWoodBlock, 2}, {kWoodBlock, -3}, {kCuica, 6}, {kCuica, -2}, {kTriangleHit, 0, 40}, {kTriangleHit},  // 76
    {kShaker}, {kSleighBells}, {kChimeTree}, {kCastanets}, {kTomLow, -8, 44}, {kTomLow, -8},         // 82
};
// clang-format on

static_assert(std::size(kPrograms) == 128);
// Keeps kTones exactly kHbToneCount long, which the range check in GetHbTone() relies on.
static_assert(std::size(kDrums) == kHbToneCount - kHbMelodicToneCount);

// The waves that have a twin for hard playing, which takes over as the velocity rises.
constexpr std::pair<Wave, Wave> kHardTwins[] = {{kGrandSoft, kGrandHard}, {kTineSoft, kTineHard}};

using Partials = boost::container::static_vector<HbPartial, kMaxHbPartials>;

Partials PartialsOf(const Program& program) {
  constexpr int kLayeredLevel = 67;
  Partials partials;
  for (const Layer& layer : {program.first, program.second}) {
    if (layer.wave == kNoWave) continue;
    HbPartial& partial = partials.emplace_back();
    partial.wave = layer.wave;
    partial.coarse = layer.coarse;
    partial.fine = layer.fine;
    // Makes room for the other layer. Gain goes with the square of the level in HbAttenuation(),
    // so 67 gives about 28 percent of the gain of 127. It has to come before the manner, which may
    // scale or replace it.
    if (program.second.wave != kNoWave) partial.level = kLayeredLevel;
    layer.manner(partial);
  }
  for (const auto& [soft, hard] : kHardTwins) {
    // A program that starts with a soft twin must have no second layer. Otherwise partials[1]
    // below would be that layer and not the copy, and its wave would be overwritten.
    if (program.first.wave != soft) continue;
    partials.push_back(partials[0]);
    // The soft twin sinks to 40 at the top of its window and the hard one starts from 40 at the
    // bottom. That is about a tenth of full gain and not silence, so the two blend instead of
    // switching.
    partials[0].window.upperLevel = 40;
    partials[1].window.lowerLevel = 40;
    partials[1].wave = hard;
    // Either twin changes little at the ends of its window and most in the middle.
    for (HbPartial& partial : partials) partial.window.levelCurve = 3;
  }
  // After the twins, so that both halves of a soft and hard pair get the same tuning and key
  // curve.
  if (program.finish) program.finish({partials.data(), partials.size()});
  return partials;
}

// Odd variations are doubled and spread, the others darker; from the third on, pairs of them get ever slower attacks.
Partials Vary(Partials partials, int variation) {
  if (variation == 0) return partials;
  // Taken before the loop, which appends to the same vector. With a live size the new twins would
  // be doubled in their turn.
  const size_t count = partials.size();
  for (size_t i = 0; i < count; ++i) {
    HbPartial& partial = partials[i];
    // The integer division makes the pairs: variations 1 and 2 add 0, 3 and 4 add 8, 5 and 6 add
    // 16. The sum is a time index and has to stay below 128, since HbTimeMs() does not check it.
    partial.amplitude.times[0] += 8 * ((variation - 1) / 2);
    if (variation % 2 == 0) {
      partial.filter.cutoff -= 20;
      continue;
    }
    partial.level = partial.level * 7 / 8;
    partial.randomPitch = 2;
    // The storage is inside the static_vector and never moves, so `partial` stays valid here; with
    // a std::vector it could dangle. Two partials become four, which kMaxHbPartials must allow
    // for.
    HbPartial& twin = partials.emplace_back(partial);
    twin.delay = 3;
    // The copy was made before the original is shifted, so the pair ends up 10 apart around the
    // old value: a fine of -12 gives -17 and -7.
    twin.fine += 5;
    twin.pan = 32;
    partial.fine -= 5;
    partial.pan = -32;
  }
  return partials;
}

HbPartial PartialOf(const Drum& drum) {
  HbPartial partial;
  partial.wave = drum.wave;
  partial.coarse = drum.coarse;
  // A drum gets no note-off, so even one with a looped wave has to die away by itself.
  partial.amplitude = {{0, 96, 64, 0}, {127, 127, 0, 0}, 24};
  // Drops the long hold: the level starts to fall at once and reaches 0 after this time. Without
  // it the drum stays full for about 7.2 s and then fades over 2 s.
  if (drum.dieAway != 0) partial.amplitude.times = {0, 0, drum.dieAway, 0};
  partial.filter = Touch(127, 12);
  return partial;
}

// Filled during static initialisation, so the static initialisers of other source files must not
// call GetHbTone(). Melodic tones come first and drums after them, because a tone number is used
// directly as an index.
const std::vector<Partials> kTones = [] {
  std::vector<Partials> tones;
  for (int tone = 0; tone < kHbMelodicToneCount; ++tone) {
    const HbMelodicSound sound = HbMelodicSoundOf(tone);
    tones.push_back(Vary(PartialsOf(kPrograms[sound.program]), sound.variation));
  }
  for (const Drum& drum : kDrums) tones.push_back({PartialOf(drum)});
  return tones;
}();

}  // namespace

// An unknown tone gives an empty span, so a caller has to cope with having no partials. Other
// spans point into kTones, which does not change once it is built, and need no copy.
std::span<const HbPartial> GetHbTone(int tone) {
  if (tone < 0 || tone >= kHbToneCount) return {};
  return {kTones[tone].data(), kTones[tone].size()};
}

}  // namespace qvl::voice
