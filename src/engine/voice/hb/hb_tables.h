// The curves of the HB voices. Constant data; any thread.
#pragma once

namespace qvl::voice {

// Levels are multiplied by adding attenuations, of which this much is silence. 4688 halves the amplitude.
inline constexpr int kHbSilence = 0xFFFF;

// A time parameter, 0..127, in milliseconds.
int HbTimeMs(int index);

// A level parameter, 0..127, as an attenuation. The law is square.
int HbAttenuation(int level);

// The gain, Q15, that is left after an attenuation.
int HbGain(int attenuation);

// How much of a curved stage is still to go, from FFFFh down to 0, at a phase of 0..FFFFh.
int HbEnvelopeCurve(int phase);

// A rate parameter, 0..127, as the phase that an LFO gains in one tick.
int HbLfoRate(int index);

// Half a sine over 128 steps, 0..255.
int HbHalfSine(int index);

// The LFO waves after the first eight, for rows 8..31, at a phase of 0..FFFFh. Q15, either side of 0.
inline constexpr int kHbFirstTableWave = 8;
inline constexpr int kHbLfoWaveCount = 32;
int HbLfoTableWave(int row, int phase);

// How far a partial's level has moved across its velocity window, 0..127, at a position of 0..127 along it.
// Curve 0 is straight.
inline constexpr int kHbLevelCurveCount = 4;
int HbLevelCurve(int curve, int position);

// The attenuation by which a key lies away from middle C, at full depth, for a key curve of 0..4. It is negative
// where the curve raises the level. Curve 0 is flat.
inline constexpr int kHbKeyCurveCount = 5;
int HbKeyCurve(int curve, int key);

// A key's offset, in thousandths of a semitone, from equal temperament. Row 0 is equal temperament itself.
inline constexpr int kHbTuningCount = 3;
int HbTuningOffset(int row, int key);

// The filter's resonance, 0..127. It falls with the damping and is gone from 32 on.
int HbResonance(int damping);

// The pitch that a glide covers in one tick, for a portamento time of 0..127.
int HbPortamentoRate(int time);

// The pitch, times 256, by which a tenth of a hertz moves a key.
int HbPitchPerDecihertz(int key);

}  // namespace qvl::voice
