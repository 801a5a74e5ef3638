#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio.h"
#include "host/plugin_library.h"

namespace qvl::host {

struct Options {
  double sampleRate = 44100;
  int blockSize = 256;
  bool open = true;  // False leaves the instance as the entry point made it, until Open().
};

// One instance of a plug-in, driven through the binary interface as a sequencer would drive it. Midi(), Process() and
// Render() belong to one thread, which plays the host's audio thread; the rest may be called from any other.
class PluginInstance {
 public:
  // Throws std::runtime_error when the library makes no instance.
  explicit PluginInstance(const PluginLibrary& library, Options options = {});
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // Opens the instance, announces the rate and block size, and resumes it.
  void Open();
  void SetSampleRate(double sampleRate);

  vst::Effect& Effect() const { return *effect_; }
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0) const;
  // The answer to a call that fills a text buffer.
  std::string Text(int32_t opcode, int32_t index = 0) const;

  void SetParameter(int index, float value) const { effect_->setParameter(effect_, index, value); }
  float GetParameter(int index) const { return effect_->getParameter(effect_, index); }
  // The index of the parameter with this name, or -1.
  int FindParameter(std::string_view name) const;

  std::vector<uint8_t> GetChunk() const;
  void SetChunk(std::span<const uint8_t> chunk) const;
  // Throws std::runtime_error when the file cannot be read.
  void LoadChunkFile(const std::string& path) const;

  // Schedules a message `delay` frames after the audio rendered so far.
  void Midi(int status, int data1, int data2 = 0, int64_t delay = 0);
  void NoteOn(int key, int velocity = 100, int64_t delay = 0) { Midi(0x90, key, velocity, delay); }
  void NoteOff(int key, int64_t delay = 0) { Midi(0x80, key, 64, delay); }
  void Controller(int number, int value, int64_t delay = 0) { Midi(0xB0, number, value, delay); }
  int64_t Frames(double seconds) const;

  // One block of any size, after the messages that fall within it.
  void Process(float* left, float* right, int frames);
  // That much audio, in blocks of the announced size.
  Audio Render(double seconds) { return RenderFrames(Frames(seconds)); }
  Audio RenderFrames(int64_t frames);

  // What the plug-in is told of the transport. The positions advance with each block.
  vst::TimeInfo time{};
  // Hears every call that the plug-in makes to the host, on the thread that makes it.
  std::function<void(int32_t opcode, int32_t index, intptr_t value, float opt)> onHostCall;

 private:
  struct Scheduled {
    int64_t frame;
    vst::MidiEvent event;
  };

  static intptr_t HostCallback(vst::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void*, float opt);
  size_t SendDueEvents(int frames);

  Options options_;
  vst::Effect* effect_;
  int64_t position_ = 0;
  std::vector<Scheduled> scheduled_;  // In order of time.
  // Of the scheduled events, those sent. They are dropped when the next is scheduled, not at each block, whose time
  // would then include moving every later one.
  size_t sent_ = 0;
  std::vector<intptr_t> eventList_;
};

}  // namespace qvl::host
