/*
 * Keeps two constant tables, one for the metronome and one for the tone mode, and picks an entry
 * by its distance from the table's first key. The entries live as long as the program, so the
 * returned references stay valid.
 */
#include "engine/voice/settings/fixed_waves.h"

#include <algorithm>

namespace qvl::voice {
namespace {

// The metronome's own output leads to no bus of the mix.
constexpr int kMetronomeOutput = 3;
constexpr int kAccent = 7;  // Semitones above the plain click.
constexpr int kToneModeLevel = 100;

constexpr FixedWave Wave(int number, int coarse, int output, int level) {
  return {.wave = {.left = number, .coarse = coarse}, .output = output, .level = level};
}

constexpr FixedWave Click(int number, int coarse) { return Wave(number, coarse, kMetronomeOutput, kMaxData); }
constexpr FixedWave Tone(int number, int coarse) { return Wave(number, coarse, output_code::kOutputA, kToneModeLevel); }

// Claves, wood block, metal tick and cowbell.
constexpr int kFirstMetronomeKey = 60;
// Position is the key: 61 is index 1, wave 399 raised by seven semitones.
constexpr FixedWave kMetronomeWaves[] = {Click(399, 0), Click(399, kAccent), Click(400, 0), Click(400, kAccent),
                                         Click(324, 0), Click(324, kAccent), Click(390, 0), Click(390, kAccent)};

constexpr int kFirstToneModeKey = 59;
constexpr int kSine = 4;
// An entry put in the middle would move each later one up a key. Key 64 is index 5, the sine nine
// semitones above middle C.
constexpr FixedWave kToneModeWaves[] = {Tone(300, 0),   Tone(301, 0),   Tone(kSine, -24), Tone(kSine, -12),
                                        Tone(kSine, 0), Tone(kSine, 9), Tone(kSine, 12),  Tone(kSine, 24),
                                        Tone(1, 0),     Tone(2, 0),     Tone(3, 0),       Tone(6, 0),
                                        Tone(1, -12),   Tone(2, -12),   Tone(320, 0),     Tone(324, 0)};

template <size_t count>
const FixedWave& ByKey(const FixedWave (&waves)[count], int first, int key) {
  // The table's length comes from its type, so the upper limit follows the table. Metronome key 80
  // gives 20, which is held to 7.
  return waves[std::clamp(key - first, 0, static_cast<int>(count) - 1)];
}

}  // namespace

const FixedWave& MetronomeWave(int key) { return ByKey(kMetronomeWaves, kFirstMetronomeKey, key); }

const FixedWave& ToneModeWave(int key) { return ByKey(kToneModeWaves, kFirstToneModeKey, key); }

}  // namespace qvl::voice
