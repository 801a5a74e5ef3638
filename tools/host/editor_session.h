#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

#include "host/plugin_instance.h"

namespace qvl::host {

// Plays the host's audio thread in real time for as long as it lives, through the sound card where there is one.
class AudioThread {
 public:
  explicit AudioThread(PluginInstance& instance, bool audible = true);

  // The largest sample since the last call.
  float TakePeak() { return peak_.exchange(0); }
  // For the next block.
  void Midi(int status, int data1, int data2);

 private:
  std::atomic<float> peak_ = 0;
  std::mutex midiMutex_;
  std::vector<std::array<int, 3>> midi_;
  std::jthread thread_;
};

// Shows the editor while audio runs, until the user closes it. Prints the edits that the plug-in reports, and its
// level. Lines on the standard input play the host's part: "B0 14 7F" is a MIDI message, and "MASTER LEVEL=0.5"
// automates a parameter.
void RunEditor(PluginInstance& instance);

}  // namespace qvl::host
