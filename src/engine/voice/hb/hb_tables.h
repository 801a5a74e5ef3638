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

// The filter's resonance, 0..127. It falls with the damping and is gone from 32 on.
int HbResonance(int damping);

// The pitch that a glide covers in one tick, for a portamento time of 0..127.
int HbPortamentoRate(int time);

// The pitch, times 256, by which a tenth of a hertz moves a key.
int HbPitchPerDecihertz(int key);

}  // namespace qvl::voice
