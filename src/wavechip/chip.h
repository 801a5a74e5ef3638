#pragma once

#include <bitset>
#include <cstdint>

#include "wavechip/registers.h"
#include "wavechip/renderer.h"
#include "wavechip/wave_memory.h"

namespace qvl::chip {

// In the order in which they are reported.
enum class VoiceEvent { kWave, kPitch, kEnv1, kEnv2, kEnv3, kAsgnEnv1, kAsgnEnv2 };

// Hears of waves and envelope segments that have ended, at the end of a block and on the thread that renders it.
class IChipInterruptHandler {
 public:
  // A block reports one voice of each kind, the highest; others follow in later blocks. Returning acknowledges the
  // event. The handler may write registers and key voices.
  virtual void OnChipInterrupt(VoiceEvent event, int voice) = 0;

 protected:
  ~IChipInterruptHandler() = default;
};

using KeyMask = std::bitset<kVoiceCount>;

// The wave generator chip: 128 voices, each reading a wave through a filter and an amplifier into six of twelve buses.
// It is programmed by register words (registers.h), which take effect with the next block. Voice numbers are 0 to 127
// and are not checked. It has no lock of its own and allocates nothing: every call holds the engine's domain lock.
class CZqChip {
 public:
  CZqChip(const WaveRomSpace& waves, const VoiceBuses& buses, Renderer renderer = BestRenderer())
      : waves_(waves), buses_(buses), render_(renderer) {}
  CZqChip(const CZqChip&) = delete;
  CZqChip& operator=(const CZqChip&) = delete;

  void SetInterruptHandler(IChipInterruptHandler* handler) { handler_ = handler; }

  // Adds 32 samples of every keyed voice into the buses, then reports events.
  void RenderVoiceBlock();

  // Keying changes no register: a voice stops without a fade, and goes on from where it was. Key-off ends its part as
  // a partner.
  void SetKey(int voice, bool on);
  // Keys the voices whose bit differs from their present state.
  void ApplyVoiceKeyMask(const KeyMask& wanted);
  bool IsKeyedOn(int voice) const { return keys_[voice]; }
  // Frees a partner that is to start afresh on its own without having been keyed off in between.
  void RestorePrimary(int voice) { voices_[voice].primary = true; }

  // The present amplitude, Q15.
  int ReadEnv3Level(int voice) const { return static_cast<int>(voices_[voice].structure.amplitude.level * 32768); }

  // The wave. A start fetches three samples at once, so it is written after the mode, direction and loop points.
  // Loops turn on whole samples: the loop fraction and words A and B are kept, but do not reach the sound.
  void SetReadMode(int voice, uint32_t word);
  void SetDirection(int voice, uint32_t word) { voices_[voice].wave.SetDirection(word); }
  void SetLoopStart(int voice, uint32_t word) { voices_[voice].wave.SetLoopStart(word); }
  void SetLoopEnd(int voice, uint32_t word) { voices_[voice].wave.SetLoopEnd(word); }
  // Bits 8-15 are the start's fraction and 0-7 the end's, in 1/256. Ignored unless the read mode has fractional points.
  void SetLoopFraction(int voice, uint32_t word) { voices_[voice].wave.SetLoopFraction(word); }
  uint32_t ReadLoopFraction(int voice) const { return voices_[voice].wave.loopFractionWord; }
  void SetRegA(int voice, uint32_t word) { voices_[voice].wave.wordA = word; }
  void SetRegB(int voice, uint32_t word) { voices_[voice].wave.wordB = word; }
  void SetLoopRate(int voice, uint16_t q15) { voices_[voice].wave.loopRate = q15 * kQ15; }
  void SetWaveStart(int voice, uint32_t word) {
    voices_[voice].wave.Start(waves_.Bank(wave_address::kBank.Of(word)), word);
  }

  // The pitch envelope, in 16.16 ratios.
  void SetPitchControl(int voice, uint32_t word) { voices_[voice].wave.pitch.SetControl(word); }
  void SetPitchLevel(int voice, int32_t ratio) { voices_[voice].wave.pitch.level = ratio * kQ16; }
  void SetPitchStep(int voice, int32_t ratio) { voices_[voice].wave.pitch.step = ratio * kQ16; }

  // Envelope 1 is the filter's cutoff, 2 its resonance, 3 the amplitude.
  void SetEnv1Control(int voice, uint32_t word) { voices_[voice].structure.cutoff.SetControl(word); }
  void SetEnv2Control(int voice, uint32_t word) { voices_[voice].structure.resonance.SetControl(word); }
  void SetEnv3Control(int voice, uint32_t word) { voices_[voice].structure.amplitude.SetControl(word); }
  void SetEnv1Level(int voice, uint16_t q15) { voices_[voice].structure.cutoff.level = q15 * kQ15; }
  void SetEnv2Level(int voice, uint16_t q15) { voices_[voice].structure.resonance.level = q15 * kQ15; }
  void SetEnv3Level(int voice, uint16_t q15) { voices_[voice].structure.amplitude.level = q15 * kQ15; }
  void SetEnv1Step(int voice, int32_t q15) { voices_[voice].structure.cutoff.step = q15 * kQ15; }
  void SetEnv2Step(int voice, int32_t q15) { voices_[voice].structure.resonance.step = q15 * kQ15; }
  void SetEnv3Step(int voice, int32_t q15) { voices_[voice].structure.amplitude.step = q15 * kQ15; }

  // A type other than 0 takes the voice above as a partner. A partner ignores this register.
  void SetStructure(int voice, uint32_t word);
  void SetStructureGain(int voice, uint16_t q15) { voices_[voice].structure.gain = q15 * kQ15; }
  void SetFilterBand(int voice, uint32_t q15) { voices_[voice].structure.filter.band = q15 * kQ15; }
  void SetFilterLow(int voice, uint32_t q15) { voices_[voice].structure.filter.low = q15 * kQ15; }
  void SetFilterDcState(int voice, uint32_t q15) { voices_[voice].structure.filter.dcState = q15 * kQ15; }

  // `envelope` is 0 or 1, `send` 0 to 5.
  void SetAsgnEnvControl(int voice, int envelope, uint32_t word) { voices_[voice].mixer.SetEnvControl(envelope, word); }
  void SetSend(int voice, int send, uint32_t word);

 private:
  void ReportVoiceEvents(Voices keyed);

  const WaveRomSpace& waves_;
  VoiceBuses buses_;
  Renderer render_;
  IChipInterruptHandler* handler_ = nullptr;
  KeyMask keys_;
  std::array<CZqChipVoice, kVoiceCount> voices_;
};

}  // namespace qvl::chip
