/*
 * Converts raw parameter blocks into the settings structs that voices work from. ReadPatch and
 * ReadRhythmKey both start their tones from ReadSharedRows, which reads either kind of block
 * through ToneRows, and then add what only their own kind has. The order matters: shared rows
 * assign fields that the patch, the rhythm key or the single wave later adds to, scales or
 * overrides. The remaining readers fill their structs straight from one block. Nothing is cached,
 * so each call shows the parameters as they are at that moment.
 */
#include "engine/voice/settings/sound_settings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

// Values below this are plain rates or times. From here on they index kNoteLengths, so 128 is its
// first entry.
constexpr int kFirstNoteLength = 128;  // Of a rate or time parameter.
constexpr int kMaxSigned = 63;

// Steps taken in each tick, of the 65536 in a cycle. The slowest, 32, needs 2048 ticks for a cycle
// and the fastest, 16384, needs four.
constexpr int kLfoRates[kFirstNoteLength] = {
    32,   34,   36,   37,   39,   41,    43,    46,    48,    50,    53,    56,    58,    61,    65,    68,
    71,   75,   79,   83,   87,   91,    96,    100,   106,   111,   116,   122,   128,   135,   142,   149,
    156,  164,  172,  181,  190,  200,   210,   220,   232,   243,   255,   268,   282,   296,   311,   326,
    343,  360,  378,  397,  417,  438,   460,   483,   507,   533,   559,   587,   617,   648,   680,   715,
    750,  788,  828,  869,  913,  959,   1007,  1057,  1110,  1166,  1224,  1286,  1350,  1418,  1489,  1564,
    1642, 1725, 1811, 1902, 1997, 2098,  2203,  2313,  2429,  2551,  2679,  2814,  2955,  3103,  3259,  3422,
    3594, 3774, 3963, 4162, 4371, 4590,  4820,  5062,  5316,  5583,  5863,  6157,  6466,  6790,  7130,  7488,
    7864, 8258, 8672, 9107, 9564, 10043, 10547, 11076, 11632, 12215, 12828, 13471, 14147, 14856, 15601, 16384};

// In engine clock ticks, 480 to the quarter note.
constexpr int kNoteLengths[] = {20,  30,  40,  60,  80,  90,   120,  160,  180,  240,  320,
                                360, 480, 640, 720, 960, 1280, 1440, 1920, 2560, 2880, 3840};

// A rhythm key has most of a patch tone's parameters, in runs of the same order. This reads either by the tone's names.
class ToneRows {
 public:
  explicit ToneRows(ParamBlockRef block) : block_(block) {}

  int operator[](int toneParam) const {
    if (block_.kind() == kPatchToneBlock) return block_[toneParam];
    // Finds the first run that starts after the parameter and goes one back, to the run that holds
    // it. A parameter before the first run would step off the table, and one that rhythm keys lack
    // would read an unrelated row, so callers may ask only for parameters that both kinds have.
    const auto run = std::ranges::upper_bound(kRuns, toneParam, {}, &std::pair<int, int>::first) - 1;
    return block_[run->second + toneParam - run->first];
  }

  template <size_t N>
  std::array<int, N> Run(int first) const {
    return Tabulate<N>([&](int i) { return (*this)[first + i]; });
  }

 private:
  // Must stay sorted by the patch tone's number, because the lookup is a binary search. A new pair
  // is needed wherever the two layouts stop running in parallel.
  static constexpr std::pair<int, int> kRuns[] = {
      {EMPT_LEVEL, EMRT_LEVEL},           {EMPT_PIT_FINE, EMRT_PIT_FINE},       {EMPT_PAN_RND, EMRT_PAN_RND},
      {EMPT_DRY_SEND, EMRT_DRY_SEND},     {EMPT_RX_EXPR, EMRT_RX_EXPR},         {EMPT_PENV_DEPTH, EMRT_PENV_DEPTH},
      {EMPT_PENV_T1, EMRT_PENV_T1},       {EMPT_CUTOFF_VCRV, EMRT_CUTOFF_VCRV}, {EMPT_FENV_T1, EMRT_FENV_T1},
      {EMPT_LEVEL_VCRV, EMRT_LEVEL_VCRV}, {EMPT_AENV_T1, EMRT_AENV_T1},
  };

  ParamBlockRef block_;
};

// Parameter 0 is no curve, so curve 1 becomes index 0.
int VelCurveIndex(int curve) { return curve == 0 ? kNoVelocityCurve : curve - 1; }

int RandomPitchDepth(int value) {
  // The steps widen as the value grows: 10 gives 100, 11 gives 200, 19 gives 1000, and from 20,
  // which is two semitones, each step is a whole semitone.
  if (value <= 10) return value * 10;
  return value < 20 ? (value - 9) * 100 : (value - 18) * kSemitone;
}

int Inherit(int output, int fallback) { return output == output_code::kInherit ? fallback : output; }

// Lower, upper, and their fades.
FadedRange ReadRange(ParamBlockRef block, int first) {
  const ValuePair ends = block.GetRangePair(first);
  return {ends.lower, ends.upper, block[first + 2], block[first + 3]};
}

// `velocitySens` names the first of three neighbouring rows: the velocity's effect on the depth,
// on the attack time and on the release time. The two time sensitivities are scaled so that 63
// becomes 100.
EnvelopeShape ReadShape(const ToneRows& rows, int velocitySens, int firstTime, std::array<int, 5> levels,
                        int fullLevel) {
  // The levels came by value, so they can be rescaled in place. Multiplying before the division
  // keeps small levels from vanishing, and signed levels keep their sign.
  for (int& level : levels) level = level * kFullLevel / fullLevel;
  return {.levels = levels,
          .times = rows.Run<4>(firstTime),
          .attackTimeSens = rows[velocitySens + 1] * 100 / kMaxSigned,
          .releaseTimeSens = rows[velocitySens + 2] * 100 / kMaxSigned,
          .velocitySens = VelSensPercent(rows[velocitySens])};
}

// Pitch levels are scaled from 63 and the others from kMaxData. The amplitude envelope has only
// three level parameters, so its first and last levels are fixed at silence.
EnvelopeBlock ReadEnvelopes(const ToneRows& rows) {
  EnvelopeBlock block = {
      .pitch = ReadShape(rows, EMPT_PENV_VSENS, EMPT_PENV_T1, rows.Run<5>(EMPT_PENV_L0), kMaxSigned),
      .filter = ReadShape(rows, EMPT_FENV_VSENS, EMPT_FENV_T1, rows.Run<5>(EMPT_FENV_L0), kMaxData),
      .amplitude = ReadShape(rows, EMPT_LEVEL_VSENS, EMPT_AENV_T1,
                             {0, rows[EMPT_AENV_L1], rows[EMPT_AENV_L2], rows[EMPT_AENV_L3], 0}, kMaxData),
  };
  block.pitch.depth = rows[EMPT_PENV_DEPTH] * kSemitone;
  // A depth of 21 gives 6400, a third of the full 19200.
  block.filter.depth = rows[EMPT_FENV_DEPTH] * 19200 / kMaxSigned;
  block.filter.velocityCurve = VelCurveIndex(rows[EMPT_FENV_VCRV]);
  block.amplitude.velocityCurve = VelCurveIndex(rows[EMPT_LEVEL_VCRV]);
  return block;
}

// Fills in what patch tones and rhythm keys have in common. The wave, the key follows, the LFOs
// and the matrix routes keep their defaults here. A row added to this function must also lie
// within a run of ToneRows.
ToneSettings ReadSharedRows(ParamBlockRef block) {
  const ToneRows rows(block);
  ToneSettings tone;
  tone.hold = {.sustains = rows[EMPT_ENV_MODE] != 0, .receivesHold = rows[EMPT_RX_HOLD] != 0};
  tone.fine = rows[EMPT_PIT_FINE] * 10;
  tone.randomPitch = RandomPitchDepth(rows[EMPT_PIT_RND]);
  tone.filterType = FilterType{rows[EMPT_FILTER_TYPE]};
  tone.cutoff = rows[EMPT_CUTOFF];
  tone.cutoffSens = rows[EMPT_CUTOFF_VSENS] * 200;
  tone.cutoffCurve = VelCurveIndex(rows[EMPT_CUTOFF_VCRV]);
  tone.resonance = rows[EMPT_RESO];
  tone.resonanceSens = VelSensPercent(rows[EMPT_RESO_VSENS]);
  tone.level = rows[EMPT_LEVEL];
  // Pans are held as offsets from the centre, so those of the tone, the patch and the rhythm wave
  // can simply be added.
  tone.pan = rows[EMPT_PAN] - kCentre;
  tone.randomPan = rows[EMPT_PAN_RND];
  tone.alternatePan = rows[EMPT_PAN_ALT] - kCentre;
  tone.output = OutputCode(rows[EMPT_OUT_ASGN]);
  tone.drySend = rows[EMPT_DRY_SEND];
  tone.sendsThroughMfx = {rows[EMPT_CHO_SEND_E], rows[EMPT_REV_SEND_E]};
  tone.directSends = {rows[EMPT_CHO_SEND_A], rows[EMPT_REV_SEND_A]};
  tone.envelopes = ReadEnvelopes(rows);
  tone.modulation.receivesExpression = rows[EMPT_RX_EXPR] != 0;
  tone.modulation.followsPan = rows[EMPT_RX_PAN_MODE] == 0;
  return tone;
}

// The run from the wave group to the tempo sync switch.
void ReadWave(ParamBlockRef block, int first, ToneSettings& tone) {
  // Moves a patch tone's parameter number to where this wave's run starts. For a patch tone the
  // shift is zero; each wave of a rhythm key passes a start of its own.
  const auto row = [&](int toneParam) { return block[first + toneParam - EMPT_WAV_GTYPE]; };
  tone.wave = {.group = WaveGroup{row(EMPT_WAV_GTYPE)},
               .groupId = row(EMPT_WAV_GID),
               .left = row(EMPT_WAV_NUML),
               .right = row(EMPT_WAV_NUMR),
               .tempoSync = row(EMPT_TEMPO_SYNC) != 0,
               .gain = row(EMPT_WAV_GAIN) - 1};
  // A count of 0 stands for off, so colour 0 has to become 1.
  tone.alternationCount = row(EMPT_FXM_SW) ? row(EMPT_FXM_COLOR) + 1 : 0;
  tone.alternationDepth = row(EMPT_FXM_DEPTH);
}

LfoRecord ConvertLfoRecord(ParamBlockRef block, int lfo) {
  // Parameters are named by the first LFO. The second has the same rows in the same order, one
  // LFO's length further on.
  const auto row = [&](int lfo1Param) { return block[lfo1Param + lfo * (EMPT_LFO2_FORM - EMPT_LFO1_FORM)]; };
  // An offset parameter of 2 is the middle and gives none; 0 gives minus a full level and 4 plus a
  // full level.
  LfoRecord record = {.wave = LfoWave{row(EMPT_LFO1_FORM)},
                      .offset = (row(EMPT_LFO1_OFST) - 2) * kFullLevel / 2,
                      .detune = row(EMPT_LFO1_RATE_DETN) * 2,
                      .keyTrigger = row(EMPT_LFO1_KEY_TRIG) != 0,
                      .fade = LfoFade{row(EMPT_LFO1_FADE_MODE)},
                      .delayTime = row(EMPT_LFO1_DELAY),
                      .fadeTime = row(EMPT_LFO1_FADE),
                      .delayKeyFollow = row(EMPT_LFO1_DELAY_KF) * 10};
  const int rate = row(EMPT_LFO1_RATE);
  // Chaos ignores the rate parameter. Otherwise the value sets either a free rate or a synced
  // period, not both: 140 is entry 12 of kNoteLengths, 480 ticks or one quarter note.
  if (record.wave == LfoWave::kChaos) {
    record.rate = LfoRecord::kCycleEveryTick;
  } else if (rate < kFirstNoteLength) {
    record.rate = kLfoRates[rate];
  } else {
    record.syncPeriod = kNoteLengths[rate - kFirstNoteLength];
  }
  // Relies on the depth rows having the order of LfoTarget.
  record.depths =
      Tabulate<kLfoTargetCount>([&](int target) { return LfoDepth(target, row(EMPT_LFO1_PIT_DEPTH + target)); });
  if (record.wave != LfoWave::kSteps) return record;

  // The step rows are read without the shift for the LFO, so both LFOs of a tone share one set of
  // steps and one choice between separate and joined.
  if (block[EMPT_LFO_STEP_TYPE] != 0) record.wave = LfoWave::kJoinedSteps;
  for (int i = 0; i < std::ssize(record.steps); ++i) {
    // A step of 36 is a full level, and 18 is half of one.
    record.steps[i] = static_cast<int16_t>(block[EMPT_LFO_STEP1 + i] * kFullLevel / 36);
  }
  return record;
}

void ReadControllerMatrix(ParamBlockRef common, ParamBlockRef block, ModulationSettings& modulation) {
  constexpr int kRoutesPerControl = 4, kReversed = 2;
  modulation.receivesBend = block[EMPT_RX_BEND] != 0;
  modulation.bendUp = common[EMPC_BEND_RANGE_UP] * kSemitone;
  modulation.bendDown = common[EMPC_BEND_RANGE_DW] * kSemitone;
  for (int control = 0; control < kMatrixControlCount; ++control) {
    // The distance from one control's rows to the next. A control's source is stored even if none
    // of its routes is kept.
    const int shift = control * (EMPC_CTRL2_SRC - EMPC_CTRL1_SRC);
    modulation.sources[control] = common[EMPC_CTRL1_SRC + shift];
    for (int route = 0; route < kRoutesPerControl; ++route) {
      // Destinations and amounts take turns in the block, so each route is two rows further on.
      const auto destination = static_cast<Destination>(common[EMPC_CTRL1_DST1 + shift + 2 * route]);
      const int sensitivity = ScaleSensitivity(destination, common[EMPC_CTRL1_SENS1 + shift + 2 * route]);
      const int toneSwitch = block[EMPT_CTRL1_SW1 + kRoutesPerControl * control + route];
      // Keeps only routes that can move something. The sensitivity is also 0 for kToNothing, whose
      // limit is 0, and for amounts too small to survive the scaling: 3 of 63 on a limit of 16
      // rounds down to nothing.
      if (sensitivity == 0 || toneSwitch == 0) continue;
      modulation.routes.push_back({control, destination, toneSwitch == kReversed ? -sensitivity : sensitivity});
    }
  }
}

ToneDelay ReadToneDelay(ParamBlockRef block) {
  const ToneDelay delay = {ToneDelay::Mode{block[EMPT_DELAY_MODE] + 1}, block[EMPT_DELAY_TIME]};
  // A zero time in a mode before kKeyOff is no delay at all, so it becomes the default. From
  // kKeyOff on, the mode is kept even with a zero time, because it still changes when the tone
  // starts.
  return delay.time == 0 && delay.mode < ToneDelay::Mode::kKeyOff ? ToneDelay{} : delay;
}

void ReadBias(ParamBlockRef block, ToneSettings& tone) {
  // Indexed by the direction, 0 to 3: below the position only, above it only, the same on both
  // sides, or opposite. With direction 3, a level of 20 gives -200 below and 200 above.
  constexpr int kBelow[] = {1, 0, 1, -1}, kAbove[] = {0, 1, 1, 1};
  tone.biasPosition = block[EMPT_BIAS_POS];
  tone.biasBelow = block[EMPT_BIAS_LEVEL] * 10 * kBelow[block[EMPT_BIAS_DIR]];
  tone.biasAbove = block[EMPT_BIAS_LEVEL] * 10 * kAbove[block[EMPT_BIAS_DIR]];
}

ToneSettings ReadPatchTone(ParamBlockRef common, ParamBlockRef block) {
  ToneSettings tone = ReadSharedRows(block);
  tone.delay = ReadToneDelay(block);
  tone.hold.sustains |= tone.delay.mode >= ToneDelay::Mode::kHold;  // These need to hear of the key's release.
  // Half-pedal handling makes no sense for a tone that ignores the hold pedal, so both switches
  // must be on.
  tone.hold.redamper = block[EMPT_REDAMP_SW] != 0 && tone.hold.receivesHold;
  ReadWave(block, EMPT_WAV_GTYPE, tone);
  // Has to follow ReadWave, which replaces the whole wave record and would reset these two fields.
  tone.wave.keyFollow = block[EMPT_PIT_KF] * 100;
  tone.wave.coarse = block[EMPT_PIT_CRS] + common[EMPC_PIT_CRS];
  tone.cutoffKeyFollow = block[EMPT_CUTOFF_KF] * 10;
  tone.panKeyFollow = block[EMPT_PAN_KF] * 10;
  tone.envelopes.pitch.timeKeyFollow = block[EMPT_PENV_TKF] * 10;
  tone.envelopes.filter.timeKeyFollow = block[EMPT_FENV_TKF] * 10;
  tone.envelopes.amplitude.timeKeyFollow = block[EMPT_AENV_TKF] * 10;
  ReadBias(block, tone);
  ReadControllerMatrix(common, block, tone.modulation);
  tone.lfos = {ConvertLfoRecord(block, 0), ConvertLfoRecord(block, 1)};

  // From here the patch's common settings are laid over the tone. Fine tune, cutoff sensitivity
  // and pan are added to the tone's own values, so this must come after the shared rows are read.
  // The other offsets get fields of their own.
  tone.fine += common[EMPC_PIT_FINE] * 10;
  tone.stretch = common[EMPC_STRETCH];
  tone.analogFeel = common[EMPC_ANALOG_FEEL];
  tone.cutoffOffset = common[EMPC_CUTOFF_OFST] * 100;
  // The same patch offset is used twice: here for the cutoff, and below as a percentage for the
  // envelopes.
  tone.cutoffSens += common[EMPC_VSENS_OFST] * 200;
  tone.resonanceOffset = common[EMPC_RESO_OFST];
  tone.gain = LevelGain(common[EMPC_LEVEL]);
  tone.pan += common[EMPC_PAN] - kCentre;
  // The patch's output wins; the tone's own counts only if the patch leaves the choice to it.
  tone.output = Inherit(OutputCode(common[EMPC_OUT_ASGN]), tone.output);
  tone.envelopes.attackOffset = common[EMPC_ATK_OFST];
  tone.envelopes.releaseOffset = common[EMPC_REL_OFST];
  tone.envelopes.velocityOffset = VelSensPercent(common[EMPC_VSENS_OFST]);
  tone.envelopes.reportsLoudness = common[EMPC_PRIORITY] != 0;
  return tone;
}

}  // namespace

PatchSettings ReadPatch(const ParameterMemory& memory, const CPrmPartInfo& part) {
  const ParamBlockRef common = memory.SelectPart(kPatchCommonBlock, part.kind(), part.index());
  const ParamBlockRef mix = memory.SelectPart(kPatchTmtBlock, part.kind(), part.index());
  PatchSettings patch;
  patch.octave = common[EMPC_OCTAVE] * 12;
  patch.mono = common[EMPC_MONO_POLY] == 0;
  patch.legato = common[EMPC_LEGATO_SW] != 0;
  patch.legatoRetrigger = common[EMPC_LEGATO_RETRIG] != 0;
  patch.portamento = {common[EMPC_PORT_SW] != 0, common[EMPC_PORT_MODE] != 0, common[EMPC_PORT_TYPE] != 0,
                      common[EMPC_PORT_START] != 0, common[EMPC_PORT_TIME]};
  patch.velocityControl = VelocityControl{mix[EMPX_TMT_VELO_CTRL]};
  // Only the first and third tones can be joined with the next, so the entries between stay 0. The
  // boosters below are laid out alike.
  patch.structures = {mix[EMPX_STRUCT1], 0, mix[EMPX_STRUCT3], 0};
  const int boosters[kToneCount] = {mix[EMPX_BOOST1], 0, mix[EMPX_BOOST3], 0};

  for (int index = 0; index < kToneCount; ++index) {
    const int shift = index * (EMPX_TMT2_SW - EMPX_TMT1_SW);
    const ParamBlockRef block = memory.SelectPart(kPatchToneBlock, part.kind(), part.index(), index);
    // A tone that is switched off or has no left wave leaves its slot empty. The others keep their
    // index, on which structures and boosters depend.
    if (!mix[EMPX_TMT1_SW + shift] || block[EMPT_WAV_NUML] == 0) continue;
    ToneSettings& tone = patch.tones[index].emplace(ReadPatchTone(common, block));
    tone.booster = boosters[index];
    tone.keyRange = ReadRange(mix, EMPX_TMT1_KRANGE_LO + shift);
    const FadedRange velocities = ReadRange(mix, EMPX_TMT1_VRANGE_LO + shift);
    // One pair of rows serves two purposes. Velocity control takes it first; only without that can
    // it become the range for the matrix, and with neither switched on both ranges keep their
    // defaults.
    if (patch.velocityControl != VelocityControl::kOff) {
      tone.velocityRange = velocities;
    } else if (common[EMPC_TMT_CTRL_SW]) {
      tone.matrixRange = velocities;
    }
  }
  return patch;
}

RhythmKeySettings ReadRhythmKey(const ParameterMemory& memory, const CPrmPartInfo& part, int key) {
  // Indexed by the wave's alternate pan parameter: off, as the key has it, or reversed.
  constexpr int kAlternateDirections[] = {0, 1, -1};
  const ParamBlockRef common = memory.SelectPart(kRhythmCommonBlock, part.kind(), part.index());
  const ParamBlockRef block = memory.SelectRhythmTone(part.kind(), part.index(), key);
  RhythmKeySettings settings;
  settings.single = block[EMRT_ASGN_TYPE] != 0;
  settings.oneShot = block[EMRT_ONE_SHOT] != 0;
  settings.muteGroup = block[EMRT_MUTE_GRP];
  settings.velocityControl = VelocityControl{block[EMRT_WMT_VELO_CTRL]};

  // Filter, envelopes and sends belong to the key as a whole, so they are read once and copied
  // into each wave below.
  ToneSettings shared = ReadSharedRows(block);
  // A one-shot key gives up sustaining, whatever its envelope mode says.
  shared.hold.sustains &= !settings.oneShot;
  shared.output = Inherit(OutputCode(common[EMRC_OUT_ASGN]), shared.output);
  // A rhythm key has a single bend range, which serves both directions.
  shared.modulation.bendUp = shared.modulation.bendDown = block[EMRT_BEND_RANGE] * kSemitone;

  for (int index = 0; index < kToneCount; ++index) {
    const int shift = index * (EMRT_WMT2_SW - EMRT_WMT1_SW);
    if (!block[EMRT_WMT1_SW + shift] || block[EMRT_WMT1_WAV_NUML + shift] == 0) continue;
    // Each wave starts from a fresh copy of the shared settings, so the additions and products
    // below don't build up from wave to wave.
    ToneSettings& tone = settings.waves[index].emplace(shared);
    ReadWave(block, EMRT_WMT1_WAV_GTYPE + shift, tone);
    // WavePitch starts from middle C, so the source key is turned into a distance from it: a
    // source key two above middle C adds two semitones.
    tone.wave.coarse = block[EMRT_SRC_KEY] - kMiddleC + block[EMRT_WMT1_PIT_CRS + shift];
    tone.fine += block[EMRT_WMT1_PIT_FINE + shift] * 10;
    tone.gain = MulQ15(LevelGain(block[EMRT_WMT1_LEVEL + shift]), LevelGain(common[EMRC_LEVEL]));
    tone.pan += block[EMRT_WMT1_PAN + shift] - kCentre;
    // This row acts as a factor: 0 cancels the key's random pan and 1 leaves it as it is.
    tone.randomPan *= block[EMRT_WMT1_PAN_RND + shift];
    tone.alternatePan *= kAlternateDirections[block[EMRT_WMT1_PAN_ALT + shift]];
    if (settings.velocityControl != VelocityControl::kOff) {
      tone.velocityRange = ReadRange(block, EMRT_WMT1_VRANGE_LO + shift);
    }
  }
  return settings;
}

// Each of the two parts of patch mode has a multi-effect of its own.
PartSettings ReadPart(const ParameterMemory& memory, const CPrmPartInfo& part) {
  // The part's index doubles as its effect slot. Everything else keeps its default, so the part
  // adds nothing to the patch.
  if (ViewOf(part.kind()) == PartView::kPatch) return {.mfxSlot = part.index()};
  if (ViewOf(part.kind()) == PartView::kMulti) {
    const ParamBlockRef block = memory.Select(kMultiPartBlock, part.index());
    return {.octave = block[MLTP_OCTAVE] * 12,
            .velocityOffset = block[MLTP_VSENS_OFST],
            .output = OutputCode(block[MLTP_OUT_ASGN]),
            .mfxSlot = block[MLTP_MFX_SELECT],
            .muted = block[MLTP_MUTE] != 0,
            .doubles = true,
            .keyRange = ReadRange(block, MLTP_KRANGE_LO)};
  }
  // Any remaining kind of part is read as a performance part. Unlike a multi's part it has a
  // coarse tune, but no key range.
  const ParamBlockRef block = memory.Select(kPerformancePartBlock, part.index());
  return {.octave = block[PRFP_OCTAVE] * 12,
          .coarse = block[PRFP_PIT_CRS],
          .velocityOffset = block[PRFP_VSENS_OFST],
          .output = OutputCode(block[PRFP_OUT_ASGN]),
          .mfxSlot = block[PRFP_MFX_SELECT],
          .muted = block[PRFP_MUTE] != 0,
          .doubles = true};
}

SystemVoiceSettings ReadSystem(const ParameterMemory& memory) {
  const ParamBlockRef block = memory.SelectSystem48();
  // The values are matched to the fields by position, so their order must follow
  // SystemVoiceSettings. The unit's number is held to the count: with a count of 3, a stored 5
  // becomes 3.
  return {block[QORC_TUNE],
          block[QORC_KEY_SHIFT],
          block[QORC_SCALE_SW] != 0,
          block[QORC_PATCH_REMAIN] != 0,
          Tabulate<kMatrixControlCount>([&](int control) { return block[QORC_CTRL1_SRC + control]; }),
          block[QORC_UNIT_COUNT],
          std::min(block[QORC_UNIT_COUNT], block[QORC_UNIT_NUMBER])};
}

// The second oscillator has a fixed low shelf; only the first has the filter and the level of the settings.
SoloSynthSettings ReadSoloSynth(const ParameterMemory& memory) {
  // Indexed directly by the bend range parameter, which must therefore be 0 to 2.
  constexpr int kBendRanges[] = {kOctave, 2 * kOctave, 4 * kOctave};
  constexpr int kOscillatorGain = 2, kFullDepth = 9600;
  const ParamBlockRef block = memory.Select(kSoloSynthBlock);
  // Builds one oscillator's form. What differs between the two comes in as arguments, while the
  // sends are read from the block and are the same for both.
  const auto form = [&](int fine, FilterType filter, int cutoff, int resonance, int level, int shape, int width,
                        int coarse, int source) {
    SoloSynthForm settings;
    ToneSettings& tone = settings.tone;
    tone.fine = fine;
    tone.filterType = filter;
    tone.cutoff = cutoff;
    tone.resonance = resonance;
    tone.level = level;
    tone.drySend = kMaxData;
    tone.sendsThroughMfx = tone.directSends = {block[SOLO_CHO_SEND], block[SOLO_REV_SEND]};
    tone.wave = {.gain = kOscillatorGain, .keyFollow = kSemitone, .coarse = coarse};
    // A width of 0 becomes 128 << 12, or 524288. One below -128 would turn negative before the
    // cast and wrap to a huge value.
    settings.oscillator = {
        .secondShape = shape != 0, .source = source, .value = static_cast<uint32_t>(width + 128) << 12};
    return settings;
  };

  SoloSynthSettings solo;
  // The last argument is the oscillator's source: 0 for the first, the sync parameter for the
  // second. The modulator depths and scales below are in the same order as the forms.
  solo.forms = {
      form(block[SOLO_OSC1_FINE], FilterType{block[SOLO_FILTER_TYPE]}, block[SOLO_CUTOFF], block[SOLO_RESO],
           block[SOLO_OSC1_LEVEL], block[SOLO_OSC1_SHAPE], block[SOLO_OSC1_WIDTH], block[SOLO_OSC1_COARSE], 0),
      form(block[SOLO_OSC2_FINE], FilterType::kGain, 48, 40, kMaxData, block[SOLO_OSC2_SHAPE], block[SOLO_OSC2_WIDTH],
           block[SOLO_OSC2_COARSE], block[SOLO_OSC_SYNC])};
  solo.levelGain = LevelGain(block[SOLO_LEVEL]);
  solo.bendRange = kBendRanges[block[SOLO_BEND_RANGE]];
  // Only the 128 free rates exist here; note lengths are not offered, so the parameter must stay
  // below 128.
  solo.modulatorRate = kLfoRates[block[SOLO_LFO_RATE]];
  // Full depth is a semitone of pitch, and a full scale the cutoff that opens the blended low-pass.
  solo.modulatorDepths = {block[SOLO_LFO_DEPTH1] * kSemitone / kMaxSigned,
                          block[SOLO_LFO_DEPTH2] * kSemitone / kMaxSigned};
  solo.modulatorScales = {block[SOLO_LFO_SCALE1] * kFullDepth / kMaxSigned,
                          block[SOLO_LFO_SCALE2] * kFullDepth / kMaxSigned};
  return solo;
}

// A key names a wave set and a wave for each side: set 1 is the built-in one, and a larger number the expansion with
// that id. Set 0 names one of the chip's own sources instead, by its number from 1 in place of the left wave, and in
// place of the right one the value that the source glides to, in steps of 64. What the key has besides is fixed: it
// plays at its own pitch, straight to the first output, unfiltered, at full level, and sustains until its release. Its
// envelope is the voice's own.
std::optional<ToneSettings> ReadMultisampleKey(const ParameterMemory& memory, const CPrmPartInfo& part, int key) {
  constexpr int kSourceSet = 0, kBuiltInSet = 1, kSourceValueShift = 6;
  const ParamBlockRef block = memory.SelectPart(kMultisampleKeyBlock, part.kind(), part.index(), key);
  // A key without a block and a key with left number 0 both count as unassigned.
  if (!block || block[MSMP_KEY_SAMPLE_L] == 0) return std::nullopt;
  const int set = block[MSMP_KEY_GROUP];
  ToneSettings tone;
  tone.hold = {.sustains = true, .receivesHold = true};
  if (set == kSourceSet) {
    tone.wave = {.group = WaveGroup::kSource, .left = block[MSMP_KEY_SAMPLE_L], .keyFollow = kSemitone};
    // The right number goes here and not into the wave, since SelectWave does not read a right
    // wave for a source. A stored 2 becomes 128.
    tone.sourceTarget = block[MSMP_KEY_SAMPLE_R] << kSourceValueShift;
  } else {
    tone.wave = {.group = set == kBuiltInSet ? WaveGroup::kInternal : WaveGroup::kExpansion,
                 .groupId = set,
                 .left = block[MSMP_KEY_SAMPLE_L],
                 .right = block[MSMP_KEY_SAMPLE_R],
                 .keyFollow = kSemitone};
  }
  tone.cutoff = kMaxData;
  tone.level = kMaxData;
  tone.drySend = kMaxData;
  return tone;
}

int VelSensPercent(int value) {
  const int size = std::abs(value);
  // Two slopes meet at 32, which gives exactly 100. The upper 31 steps cover the second hundred,
  // so 16 gives 50, 48 gives 151 and 63 gives 200.
  const int percent = size <= 32 ? size * 100 / 32 : 100 + (size - 32) * 100 / 31;
  return value < 0 ? -percent : percent;
}

// The multi-effect, the four stereo outputs, their eight single channels.
int OutputCode(int value) {
  using namespace output_code;
  // 0 is the multi-effect, and 1 to 4 become outputs 0 to 3.
  if (value <= 4) return value == 0 ? kFirstMfx : value - 1;
  // Single channels come in pairs, odd ones left and even ones right: 5 and 6 are the two sides of
  // output 0, and 12 is the right side of output 3. Anything above 12 inherits.
  return value <= 12 ? (value - 5) / 2 | (value % 2 ? kLeftOnly : kRightOnly) : kInherit;
}

int ToneDelay::Milliseconds(int tempo) const {
  // Plain times coarsen in stages and ignore the tempo: 100 gives 1000 ms, 110 gives 2000, 125
  // gives 4000, 126 gives 4500 and 127 gives 5000.
  if (time <= 100) return 10 * time;
  if (time <= 120) return 1000 + 100 * (time - 100);
  if (time <= 125) return 3000 + 200 * (time - 120);
  if (time < kFirstNoteLength) return 4500 + 500 * (time - 126);

  // The quarter note is rounded to milliseconds first, and again once it is dotted or made a triplet.
  const int length = kNoteLengths[time - kFirstNoteLength];
  // The clamp rules out a division by zero and keeps the quarter note between 200 and 12000 ms.
  const int quarter = 60000 / std::clamp(tempo, 5, 300);
  // Multiples of 9 are the dotted lengths, measured against a dotted quarter of 720 ticks. This
  // test must come first, as they are multiples of 3 too.
  if (length % 9 == 0) return quarter * 3 / 2 * length / 720;
  // Other multiples of 3 are plain lengths, and the rest are triplets, measured against 320 ticks.
  // At tempo 130 the quarter is 461 ms and its triplet 307, so a length of 160 ticks gives 153.
  return length % 3 == 0 ? quarter * length / 480 : quarter * 2 / 3 * length / 320;
}

}  // namespace qvl::voice
