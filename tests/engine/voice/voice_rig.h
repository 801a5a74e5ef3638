// An engine with its wave images, to be played and listened to.
#pragma once

#include <cmath>
#include <vector>

#include "engine/voice/assign/part.h"
#include "support/engine_rig.h"
#include "support/measure.h"
#include "support/wave_images.h"

namespace qvl::test {

inline constexpr int kSawWave = 1;
inline constexpr int kSineWave = 4;
inline constexpr int kNoiseWave = 300;

// Peaks below this are the effect processor's own noise.
inline constexpr double kSilence = 1e-4;

inline double HertzOf(double key) { return 440 * std::exp2((key - 69) / 12); }

// As a fractional key.
inline double PitchOf(Samples samples) { return 69 + Cents(StrongestFrequency(samples), 440) / 100; }

// The pitch of a sine from its rising zero crossings, for windows too short for a spectrum.
inline double PitchAt(Samples samples, double time, double width = 0.02) {
  const Samples window = Between(samples, time - width / 2, time + width / 2);
  std::vector<double> crossings;
  for (size_t i = 1; i < window.size(); ++i) {
    if (window[i - 1] < 0 && window[i] >= 0) crossings.push_back(i - double{window[i]} / (window[i] - window[i - 1]));
  }
  if (crossings.size() < 2) return 0;
  return 69 + Cents(kEngineRate * (crossings.size() - 1) / (crossings.back() - crossings.front()), 440) / 100;
}

inline double LevelAt(Samples samples, double time, double width = 0.02) {
  return Peak(Between(samples, time - width / 2, time + width / 2));
}

struct Setting {
  int param;
  int value;
};
using Settings = std::vector<Setting>;

class VoiceRig : public EngineRig {
 public:
  VoiceRig() : EngineRig({InternalWaveImage(), ExpansionWaveImage()}) { Settle(); }

  // The first part's patch, in value units.
  void Common(const Settings& settings) { Edit({&kPatchCommonBlock}, settings); }
  void Mix(const Settings& settings) { Edit({&kPatchTmtBlock}, settings); }
  void Tone(const Settings& settings, int tone = 0) { Edit({&kPatchToneBlock, tone}, settings); }

  // At a level that keeps a few notes out of the output limiter.
  void UseQuietSine() {
    Common({{EMPC_LEVEL, 56}});
    Tone({{EMPT_WAV_NUML, kSineWave}});
  }

  void Edit(BlockId id, const Settings& settings) {
    ParamBlockEdit edit(context(), id);
    for (const auto [param, value] : settings) edit.SetParam(param, value);
    edit.Commit();
  }

  void On(int key, int velocity = 127, int channel = 0) { Midi(status::kNoteOn | channel, key, velocity); }
  void Off(int key, int channel = 0) { Midi(status::kNoteOff | channel, key, 64); }
  void Control(int controller, int value, int channel = 0) {
    Midi(status::kControlChange | channel, controller, value);
  }
  void Midi(int status, int data1, int data2) {
    Feed({static_cast<uint8_t>(status), static_cast<uint8_t>(data1), static_cast<uint8_t>(data2)});
  }

  // The left channel. The right one is left in `right`.
  std::vector<float> Listen(double seconds) {
    std::vector<float> left(std::lround(seconds * kEngineRate));
    right.resize(left.size());
    float* const outputs[] = {left.data(), right.data()};
    engine->Render(outputs, static_cast<int>(left.size()));
    return left;
  }

  // What is heard once the last change has had time to arrive.
  std::vector<float> Steady(double seconds = 0.2) {
    Listen(0.08);
    return Listen(seconds);
  }

  // The steady sound of one note, which is then cut.
  std::vector<float> Play(int key, int velocity = 127, int channel = 0) {
    On(key, velocity, channel);
    std::vector<float> left = Steady();
    std::vector<float> itsRight = right;
    Control(cc::kAllSoundOff, 0, channel);
    Listen(0.03);
    right = std::move(itsRight);
    return left;
  }

  std::vector<float> right;
};

// One part's voices on a chip of their own, serviced as the sound task services them. For the kinds of part that no
// channel reaches.
class PartVoiceRig : public VoiceRig, public voice::IVoiceEndListener {
 public:
  template <typename Assigner>
  explicit PartVoiceRig(int partKind, int part, std::type_identity<Assigner> /*kind*/)
      : slot(voices, parts().GetPartInfo(partKind, part), 0) {
    waves.InstallWaveRomImages(InternalWaveImage(), ExpansionWaveImage());
    slot.assigner.Emplace<Assigner>(voices, slot);
    channel.timbre = &parts().GetTimbreState(0);
  }

  void NotifyVoiceEnd(int voice, voice::VoiceEnd end) override { voices.pool.NoteVoiceEnd(voice, end); }

  void NoteOn(int key, int velocity = 100) {
    channel.RecordNoteOn(key, velocity);
    slot.assigner->NoteOn(channel, key);
  }
  void NoteOff(int key) {
    channel.RecordNoteOff(key, 64);
    for (voice::CASGNVoice* voice : voices.pool.active()) {
      if (voice->MatchesNoteOff()) voice->KeyOff();
    }
  }

  // The first output's left channel, for so many ticks of 10 ms.
  std::vector<float> Tick(int ticks) {
    constexpr int kBlocksPerTick = 14;
    std::vector<float> audio;
    for (int tick = 0; tick < ticks; ++tick) {
      voices.service.TenMsService();
      for (int block = 0; block < kBlocksPerTick; ++block) {
        buses = {};
        chip.RenderVoiceBlock();
        audio.insert(audio.end(), buses[kOutputBus].begin(), buses[kOutputBus].end());
      }
      voices.pool.ProcessVoiceEndNotices();
    }
    return audio;
  }

  static constexpr int kOutputBus = 8;

  chip::WaveRomSpace waves;
  std::array<chip::Block, chip::kBusCount> buses{};
  chip::CZqChip chip{waves, BusPointers()};
  Kernel kernel;
  voice::VoiceContext voices{kernel, memory(), waves, chip, *this};
  voice::PartSlot slot;
  voice::ChannelNoteState channel;

 private:
  chip::VoiceBuses BusPointers() {
    chip::VoiceBuses pointers;
    for (int bus = 0; bus < chip::kBusCount; ++bus) pointers[bus] = buses[bus].data();
    return pointers;
  }
};

}  // namespace qvl::test
