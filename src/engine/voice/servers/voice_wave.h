// Finds the samples that a tone plays on a key. Any thread.
#pragma once

#include "engine/voice/settings/tone_settings.h"
#include "wavechip/wave_memory.h"

namespace qvl::voice {

// The sample of a wave, numbered from 1, whose zone holds the key. Nothing when the image lacks either.
std::optional<WaveSample> SelectSample(const chip::CPrmWaveInfo& image, int wave, int key, bool tempoSync);

// `shift` is in semitones.
int WavePitch(const WaveRecord& wave, int key, int shift);
WaveChoice SelectWave(const chip::WaveRomSpace& waves, const WaveRecord& wave, int key, int shift, bool stereo);

// The length of a tempo-synced loop in ticks of the engine clock; 0 for any other wave.
uint32_t TonePeriod(const WaveChoice& wave);

// Whether a voice that plays one can go on as the other without starting its wave again.
bool IsSameWave(const WaveRecord& a, const WaveRecord& b, bool stereo);
// Whether two choices, of one wave on two keys, read the same samples.
bool IsSameSample(const WaveChoice& a, const WaveChoice& b);

}  // namespace qvl::voice
