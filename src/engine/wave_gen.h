// The plug-in's handle on one engine. After Start, everything is called on the audio thread, in event order; ReadPeak
// may be called from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/kernel/engine_time.h"

namespace qvl {

class AWaveGen;
class CVedoDomain;

// Turns engine samples into host samples, pulling what it needs through AWaveGen::Render.
class IOutputConverter {
 public:
  virtual void process(float* const* outputs, int outputCount, int frames, AWaveGen& source) = 0;

 protected:
  ~IOutputConverter() = default;
};

class AWaveGen {
 public:
  AWaveGen();
  virtual ~AWaveGen();

  virtual bool Start() = 0;

  // Only stored and read back: the engine always renders at 44,100 Hz.
  void SetSampleRate(float rate) { rate_ = rate; }
  int32_t GetSampleRate() const;

  // Fills the outputs at the host's rate.
  void Process(float* const* outputs, int outputCount, int frames, IOutputConverter& converter);

  // Fills outputs[0] and outputs[1] at the engine's rate.
  virtual void Render(float* const* outputs, int frames) = 0;

  // The highest absolute sample of channel 0 or 1 since its last read.
  float ReadPeak(int channel);

  // The value is in wire units. It takes effect before the next block, and ahead of any MIDI message for that block.
  // An even value at kEngineActiveAddress silences the engine and holds writes back until an odd one releases them.
  virtual void SetParameterByAddress(int32_t address, int32_t value) = 0;

  // Everything arrives on the first MIDI channel.
  virtual void NoteOff(int key, int velocity) = 0;
  virtual void NoteOn(int key, int velocity) = 0;
  virtual void ControlChange(int controller, int value) = 0;
  virtual void PitchBend(int32_t value) = 0;  // -8192 to 8191.
  virtual void PolyPressure(int key, int value) = 0;
  virtual void ChannelPressure(int value) = 0;

  virtual void SetTempo(int32_t tempoX10) = 0;
  virtual void ClockTick() = 0;  // 24 to a quarter note.

 protected:
  void RaisePeaks(float left, float right);

 private:
  struct Meter;

  float rate_ = 44100.0f;
  std::unique_ptr<Meter> meter_;
};

// The two wave-ROM images. They must outlive the engine.
struct WaveRomImages {
  std::span<const uint8_t> internal;
  std::span<const uint8_t> expansion;
};

// The output limiter: nearly linear at low levels, exactly 1 from about 1.21 up.
float SoftSaturate(float x);

class CWaveGen final : public AWaveGen {
 public:
  static std::unique_ptr<CWaveGen> Create(WaveRomImages images);
  ~CWaveGen() override;

  bool Start() override;
  void Render(float* const* outputs, int frames) override;
  void SetParameterByAddress(int32_t address, int32_t value) override;
  void NoteOff(int key, int velocity) override;
  void NoteOn(int key, int velocity) override;
  void ControlChange(int controller, int value) override;
  void PitchBend(int32_t value) override;
  void PolyPressure(int key, int value) override;
  void ChannelPressure(int value) override;
  void SetTempo(int32_t tempoX10) override;
  void ClockTick() override;

  // The engine's own interface: all sixteen channels, system exclusive and the parameter memory.
  CVedoDomain& domain() { return *domain_; }

 private:
  explicit CWaveGen(WaveRomImages images);
  void Feed(std::initializer_list<int> bytes);
  // The automation index, or kNoIndex. A plain number, since an optional one cost a patch's delivery a stall of the
  // processor for each of its 15,000 writes.
  static constexpr int kNoIndex = -1;
  int FindIndex(int32_t address);

  std::unique_ptr<CVedoDomain> domain_;
  bool started_ = false;
  std::array<float, kEngineBlockSamples> blockLeft_{};
  std::array<float, kEngineBlockSamples> blockRight_{};
  int blockIndex_ = kEngineBlockSamples;
  int nextIndex_ = 0;  // Of the automation parameter after the last one written.
};

}  // namespace qvl
