#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "support/wave_images.h"
#include "wavechip/chip.h"

namespace qvl::chip {

// A chip over the real images, with the least of a driver.
struct ChipRig : IChipInterruptHandler {
  WaveRomSpace waves;
  std::array<Block, kBusCount> buses{};
  CZqChip chip;
  std::vector<std::pair<VoiceEvent, int>> events;

  explicit ChipRig(Renderer renderer = BestRenderer()) : chip(waves, Pointers(buses), renderer) {
    waves.InstallWaveRomImages(test::InternalWaveImage(), test::ExpansionWaveImage());
    chip.SetInterruptHandler(this);
  }
  virtual ~ChipRig() = default;

  static VoiceBuses Pointers(std::array<Block, kBusCount>& blocks) {
    VoiceBuses pointers;
    for (int bus = 0; bus < kBusCount; ++bus) pointers[bus] = blocks[bus].data();
    return pointers;
  }

  void OnChipInterrupt(VoiceEvent event, int voice) override { events.emplace_back(event, voice); }

  SampleRecord FindSample(std::string name, int key) const {
    name.resize(Multisample::kNameSize, ' ');
    const CPrmWaveInfo& rom = *waves.GetWaveRomInfo(1);
    for (int number = 1;; ++number) {
      const Multisample wave = rom.ReadMultisample(number).value();
      if (std::string(wave.name.begin(), wave.name.end()) == name)
        return *rom.ReadSampleRecord(wave.SampleNumberForKey(key));
    }
  }

  // Plays an internal wave unfiltered, at full scale, into bus 0.
  void Start(int voice, const std::string& wave, int key) {
    using namespace read_mode;
    const SampleRecord sample = FindSample(wave, key);
    const double semitones = key - sample.rootKey + (sample.pitchOffset - SampleRecord::kNoDetune) / 1000.0;
    const auto ratio = static_cast<int32_t>(std::lround(65536 * std::exp2(semitones / 12) * sample.rate / 441));
    const uint32_t looping = sample.flags & SampleRecord::kOneShot ? kEndRule(kReportAtLoopEnd) : kLoopMode(kLoop);
    chip.SetReadMode(voice, kSampleKind(k8BitWithExponent) | kOutputScale(10) | looping);
    chip.SetLoopStart(voice, sample.loopStart);
    chip.SetLoopEnd(voice, sample.loopEnd);
    chip.SetWaveStart(voice, sample.start);
    chip.SetPitchLevel(voice, ratio);
    chip.SetPitchControl(voice, ratio);
    chip.SetEnv3Level(voice, 0x8000);
    chip.SetEnv3Control(voice, 0x8000);
    chip.SetStructure(voice, structure_word::kFilterMode(15));
    chip.SetSend(voice, 0, send_word::kLevel(0x8000));
    chip.SetKey(voice, true);
  }

  std::vector<float> Render(double seconds) {
    std::vector<float> audio;
    while (audio.size() < seconds * 44100) {
      buses = {};
      chip.RenderVoiceBlock();
      audio.insert(audio.end(), buses[0].begin(), buses[0].end());
    }
    return audio;
  }
};

}  // namespace qvl::chip
