#pragma once

#include <array>
#include <cstdint>

#include "effects/dsp/delay_taps.h"
#include "effects/dsp/program.h"
#include "effects/system/mixer_words.h"

namespace qvl::fx {

// The voice buses, by the code that the voices send to. A stereo bus takes two codes.
inline constexpr int kMfxBus = 0;  // Three pairs.
inline constexpr int kChorusBus = 6;
inline constexpr int kReverbBus = 7;
inline constexpr int kDryBusA = 8;
inline constexpr int kDryBusB = 10;
inline constexpr int kVoiceBusCount = 12;

// Each pointer leads to one block of samples.
struct MixBuses {
  std::array<double*, kVoiceBusCount> voices;
  std::array<double*, 4> outputs;  // A left and right, which are played; then B.
};

// The mixer's parameter words. Each moves to a new value by 3 % of the distance a sample.
class SmoothedWords {
 public:
  void Set(int word, double target);
  void Step();
  double operator[](int word) const { return values_[word - mix::kFirstWord]; }
  bool Moving() const { return moving_ != 0; }

 private:
  std::array<double, mix::kWordCount> values_{};
  std::array<double, mix::kWordCount> targets_{};
  uint64_t moving_ = 0;
};

// Routes the voice buses through the effect slots to the outputs. The slots run before it, so each return is one block
// late; the delays here line all voice paths up, 96 samples after their bus.
// Process() is for the audio thread and the writes are for the effect task, all under the domain lock.
class CDSP_sys_mix : public TrqDspSim {
 public:
  using Slots = std::array<SlotBuffers*, kEffectUnitCount>;

  CDSP_sys_mix(DspMemory& memory, const Slots& slots);

  void SetParamWord(int word, int value);
  void Process(const MixBuses& buses) { fast_ ? ProcessFast(buses) : ProcessPlain(buses); }

  // One sample at a time. This defines the sound.
  void ProcessPlain(const MixBuses& buses);
  // The same samples, four at a time with AVX2 while no word moves and no slot feeds another; otherwise as the plain
  // one. Only for a processor that has AVX2.
  void ProcessFast(const MixBuses& buses);

  double word(int index) const { return words_[index]; }

 private:
  // What the insert's and the slots' paths add up to.
  struct PathSums {
    Stereo toA, toB;
    double chorus = 0;
    double reverb = 0;
  };
  // What the chorus gives the outputs and the reverb.
  struct ChorusReturn {
    Stereo toA, toB;
    double mono;
    double send;
  };

  void MixSample(const MixBuses& buses, int i);
  Stereo ExternalInput(int i);
  Stereo SlotInput(int slot, Stereo bus) const;
  Stereo ThroughSlot(int slot, Stereo voices, Stereo external, int i);
  void AddPath(PathSums& sums, const mix::PathWords& path, Stereo signal) const;
  ChorusReturn ThroughChorus(double pathSend, double bus, int i);
  Stereo ThroughReverb(double pathSend, const ChorusReturn& chorus, double bus, int i);
  Stereo ThroughMastering(Stereo signal, int i);
  Stereo OutputStage(const mix::OutputStageCoefs& stage, Stereo signal) const;

  double On(int word) const { return 2 * words_[word]; }
  void Send(EffectUnit unit, int channel, int i, double signal);
  void Send(EffectUnit unit, int i, Stereo signal);
  Stereo Return(EffectUnit unit, int i);

  // Whether the whole block's samples can be worked out side by side.
  bool SamplesStandApart() const;

  const bool fast_;
  const Slots slots_;
  SmoothedWords words_;
  std::array<Stereo, kMfxSlotCount> feeds_{};
  std::array<ShortDelay<kBlockSize, Stereo>, kMfxSlotCount> slotBypass_;
  ShortDelay<kBlockSize> chorusBus_, reverbSend_;
  ShortDelay<2 * kBlockSize> reverbBus_;
  ShortDelay<kBlockSize, Stereo> chorusToA_, chorusToB_;
  ShortDelay<2 * kBlockSize, Stereo> pathsToA_, pathsToB_;
  ShortDelay<3 * kBlockSize, Stereo> dryToA_, dryToB_;
};

}  // namespace qvl::fx
