#pragma once

#include <atomic>
#include <thread>

#include "host/plugin_instance.h"

namespace qvl::host {

// Plays the host's audio thread in real time for as long as it lives, through the sound card where there is one.
class AudioThread {
 public:
  explicit AudioThread(PluginInstance& instance, bool audible = true);

  // The largest sample since the last call.
  float TakePeak() { return peak_.exchange(0); }

 private:
  std::atomic<float> peak_ = 0;
  std::jthread thread_;
};

// Shows the editor while audio runs, until the user closes it. Prints the edits that the plug-in reports, and its
// level.
void RunEditor(PluginInstance& instance);

}  // namespace qvl::host
