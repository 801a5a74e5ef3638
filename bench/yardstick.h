#pragma once

#include <fluidsynth.h>

namespace qvl::bench {

// FluidSynth holding 128 voices of strings, with its chorus and reverb: a load that says how fast this machine is.
class Yardstick {
 public:
  Yardstick();
  ~Yardstick();
  Yardstick(const Yardstick&) = delete;
  Yardstick& operator=(const Yardstick&) = delete;

  void Process(float* left, float* right, int frames) {
    fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
  }
  int VoiceCount() const { return fluid_synth_get_active_voice_count(synth_); }

 private:
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
};

}  // namespace qvl::bench
