/*
 * Loads a synthesizer with held notes that nothing here releases, so that each timed stretch of
 * rendering meets a similar load.
 */
#include "yardstick.h"

#include <stdexcept>

namespace qvl::bench {

Yardstick::Yardstick() : settings_(new_fluid_settings()) {
  constexpr int kVoices = 128, kStrings = 48;
  fluid_settings_setint(settings_, "synth.polyphony", kVoices);
  synth_ = new_fluid_synth(settings_);
  if (fluid_synth_sfload(synth_, QVL_YARDSTICK_FONT, 1) == FLUID_FAILED)
    throw std::runtime_error("cannot load " QVL_YARDSTICK_FONT);
  fluid_synth_program_change(synth_, 0, kStrings);
  fluid_synth_cc(synth_, 0, 91, 80);
  fluid_synth_cc(synth_, 0, 93, 80);
  // A key may start several voices: at two each, keys 30 to 93 make 128.
  for (int key = 30; key < 128 && VoiceCount() < kVoices; ++key) fluid_synth_noteon(synth_, 0, key, 100);
}

Yardstick::~Yardstick() {
  // The synth uses the settings, so it goes first.
  delete_fluid_synth(synth_);
  delete_fluid_settings(settings_);
}

}  // namespace qvl::bench
