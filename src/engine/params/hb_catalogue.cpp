/*
 * Numbers the melodic tones and drum sets, and converts between those numbers and the program and
 * variation that select them. Tone numbers are not stored but follow from the count of sounds in
 * each program, which both directions of the conversion share. The two writers fill drum maps and
 * effect blocks directly in memory, so they post no events.
 */
#include "engine/params/hb_catalogue.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "tables/block_catalogue.h"
#include "tables/effect_types.h"
#include "tables/init_records.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

constexpr int kProgramCount = 128;
constexpr int kKeyCount = 128;

// Raising one count moves the tone numbers of all later programs.
constexpr std::array<uint8_t, kProgramCount> kSoundsOfProgram = {
    3, 2, 2, 2, 4, 5,  4, 2,  // Pianos.
    1, 1, 1, 2, 2, 1,  3, 1,  // Tuned percussion.
    4, 3, 1, 3, 2, 2,  1, 1,  // Organs.
    4, 4, 2, 3, 4, 2,  3, 2,  // Guitars.
    1, 2, 1, 1, 1, 1,  5, 4,  // Basses.
    2, 1, 1, 1, 1, 1,  2, 1,  // Strings.
    3, 1, 2, 1, 2, 2,  2, 4,  // Ensembles.
    2, 3, 1, 2, 2, 2,  3, 3,  // Brass.
    1, 1, 1, 1, 1, 1,  1, 1,  // Reeds.
    1, 1, 1, 1, 1, 1,  1, 1,  // Pipes.
    3, 5, 1, 1, 2, 1,  1, 2,  // Leads.
    1, 2, 1, 2, 1, 1,  1, 1,  // Pads.
    1, 1, 2, 1, 1, 2,  3, 1,  // Textures.
    2, 1, 1, 2, 1, 1,  1, 1,  // Folk instruments.
    1, 1, 1, 2, 2, 2,  3, 1,  // Percussion.
    3, 2, 6, 4, 6, 10, 6, 4,  // Noises.
};

// Each entry is the sum of the counts before it: 3, 2, 2 and 2 sounds give first tones 0, 3, 5 and
// 7.
constexpr auto kFirstToneOfProgram = [] {
  std::array<int, kProgramCount> first{};
  std::exclusive_scan(kSoundsOfProgram.begin(), kSoundsOfProgram.end(), first.begin(), 0);
  return first;
}();
static_assert(kFirstToneOfProgram.back() + kSoundsOfProgram.back() == kHbMelodicToneCount);

constexpr int kNeutralPitch = 60;  // A drum instrument sounds as recorded at this key.

// The sets share their instruments and differ in tuning and room.
struct DrumSet {
  uint8_t program;
  const char* name;
  int pitch;
  int reverbSend;
};
// The position in this table is the set number. The first row is also the fallback of HbDrumSetOf.
constexpr DrumSet kDrumSets[kHbDrumSetCount] = {
    {0, "Plain Kit", kNeutralPitch, 80},       {8, "Live Kit", kNeutralPitch - 1, 127},
    {16, "Heavy Kit", kNeutralPitch - 3, 110}, {24, "Bright Kit", kNeutralPitch + 3, 80},
    {25, "Deep Kit", kNeutralPitch - 5, 40},   {32, "Small Kit", kNeutralPitch + 2, 70},
    {40, "Light Kit", kNeutralPitch + 1, 70},  {48, "Hall Kit", kNeutralPitch - 2, 127},
    {56, "Toy Kit", kNeutralPitch + 12, 60},
};

// Keys that cut each other off: hi-hats, whistles, guiros, cuicas, triangles, surdos and scratches.
struct GroupedKey {
  int key;
  int group;
};
constexpr GroupedKey kMuteGroups[] = {{42, 1}, {44, 1}, {46, 1}, {71, 2}, {72, 2}, {73, 3}, {74, 3}, {78, 4},
                                      {79, 4}, {80, 5}, {81, 5}, {86, 6}, {87, 6}, {29, 7}, {30, 7}};

// The kit as the audience sees it; other keys are centred.
struct PannedKey {
  int key;
  int pan;
};
constexpr PannedKey kPans[] = {{41, 34}, {42, 84}, {43, 46}, {44, 84}, {45, 58}, {46, 84}, {47, 70},
                               {48, 82}, {49, 84}, {50, 94}, {51, 44}, {53, 44}, {57, 44}, {59, 34}};

}  // namespace

int HbToneOf(int program, int variation) {
  // A variation that the program lacks falls back to its first sound. Program 4 has four sounds
  // from tone 9 on, so variation 3 gives tone 12 and variation 4 gives tone 9.
  return kFirstToneOfProgram[program] + (variation < kSoundsOfProgram[program] ? variation : 0);
}

HbMelodicSound HbMelodicSoundOf(int tone) {
  // The last program that starts at or before the tone. Tone 6 lies between the starts 5 and 7,
  // which makes it program 2, variation 1. This relies on every program having at least one sound,
  // and on a tone from 0 to kHbMelodicToneCount - 1.
  const auto first = std::ranges::upper_bound(kFirstToneOfProgram, tone) - 1;
  return {static_cast<uint8_t>(first - kFirstToneOfProgram.begin()), static_cast<uint8_t>(tone - *first)};
}

int HbDrumSetOf(int program) {
  const auto* set = std::ranges::find(kDrumSets, program, &DrumSet::program);
  // Program 25 gives set 4, while 26 is not listed and gives set 0.
  return set == std::end(kDrumSets) ? 0 : static_cast<int>(set - kDrumSets);
}

uint8_t ProgramOfHbDrumSet(int set) { return kDrumSets[set].program; }

void WriteHbDrumSet(uint8_t* map, int set) {
  const DrumSet& drums = kDrumSets[set];
  WriteBlockName(map, kHbDrumMapBlock, HBD_NAME1, HBD_NAME12 - HBD_NAME1 + 1, drums.name);
  for (int key = 0; key < kKeyCount; ++key) {
    const bool played = key >= kHbFirstDrumKey && key <= kHbLastDrumKey;
    // A tone number takes two bytes for each key and the other fields one, hence the different
    // steps through the map. Keys outside the drum range get kNoHbTone.
    HbParamTable.SetParamValue(map + 2 * key, HBD_KEY_TONE, played ? HbDrumToneOf(key) : kNoHbTone);
    // The defaults go in first, so that the set's own tuning and reverb send, and the groups and
    // pans below, are what remains.
    HbParamTable.WriteParamDefaults(map + key, HBD_KEY_LEVEL, HBD_KEY_RX_NOTE_ON - HBD_KEY_LEVEL + 1);
    HbParamTable.SetParamValue(map + key, HBD_KEY_PITCH, drums.pitch);
    HbParamTable.SetParamValue(map + key, HBD_KEY_REV_SEND, drums.reverbSend);
  }
  // Groups and pans are the same for every set.
  for (const auto [key, group] : kMuteGroups) HbParamTable.SetParamValue(map + key, HBD_KEY_GROUP, group);
  for (const auto [key, pan] : kPans) HbParamTable.SetParamValue(map + key, HBD_KEY_PAN, pan);
}

void WriteHbEffectTypes(uint8_t* record, const ParamBlock& chorus, const ParamBlock& reverb) {
  const auto write = [record](const ParamBlock& kind, EffectFamily family, int type) {
    // The same type number can have its parameters elsewhere in a sound record than in a system
    // one, so the block's table decides which run is filled.
    const TypedParamRun run =
        kind.table == &SoundParamTable ? SoundTypedRun(family, type) : SystemTypedRun(family, type);
    kind.table->SetParamValue(kind.In(record), kind.first, type);
    kind.table->ApplyTypedParamDefaults(kind.In(record), kind.typedBase, run.first, run.count);
  };
  write(chorus, EffectFamily::kChorus, kHbChorusType);
  write(reverb, EffectFamily::kReverb, kHbReverbType);
}

}  // namespace qvl
