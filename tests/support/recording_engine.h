/*
 * A fake engine whose sound and records hang on one frame counter, which Render() advances.
 * Messages and clock ticks carry the count of frames rendered before them, so a test can tell
 * where the caller split its rendering to deliver them. Parameter writes and tempos are kept
 * without a frame.
 */
#pragma once

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/wave_gen.h"
#include "general/text.h"

namespace qvl::test {

// Stands in for the engine: plays a sine on the left and a constant on the right, and notes each call with its frame.
class RecordingEngine : public AWaveGen {
 public:
  static constexpr double kHertz = 1000;
  static constexpr float kLevel = 0.5f;

  // Static, so that a test can work out the sample it expects: a quarter period in, at 0.00025 s,
  // it is kLevel.
  static float Sine(double seconds) { return kLevel * std::sin(2 * std::numbers::pi * kHertz * seconds); }

  bool Start() override { return true; }
  void Render(float* const* outputs, int frames) override {
    // The counter runs on from call to call, so 10 frames and then 54 give the same samples as 64
    // at once. Both output channels must be there.
    for (int i = 0; i < frames; ++i, ++frame) {
      outputs[0][i] = Sine(frame / 44100.0);
      outputs[1][i] = 1;
    }
  }

  void SetParameterByAddress(int32_t address, int32_t value) override {
    // Only the last value stays, but the count shows redundant writes: 5 and then 7 to one address
    // leave 7 here and 2 in writes.
    parameters[address] = value;
    ++writes[address];
  }
  void NoteOff(int key, int velocity) override { Note(GT::FormatString("off %d %d", key, velocity)); }
  void NoteOn(int key, int velocity) override { Note(GT::FormatString("on %d %d", key, velocity)); }
  void ControlChange(int number, int value) override { Note(GT::FormatString("cc %d %d", number, value)); }
  void PitchBend(int32_t value) override { Note(GT::FormatString("bend %d", value)); }
  void PolyPressure(int key, int value) override { Note(GT::FormatString("poly %d %d", key, value)); }
  void ChannelPressure(int value) override { Note(GT::FormatString("pressure %d", value)); }
  void SetTempo(int32_t tempoX10) override { tempos.push_back(tempoX10); }
  void ClockTick() override { ticks.push_back(frame); }

  int frame = 0;
  std::vector<std::string> messages;  // Such as "10: on 60 100".
  std::vector<int> ticks;
  std::vector<int> tempos;
  std::map<int32_t, int32_t> parameters;
  std::map<int32_t, int> writes;  // How often each address was written.

 private:
  void Note(const std::string& text) { messages.push_back(std::to_string(frame) + ": " + text); }
};

}  // namespace qvl::test
