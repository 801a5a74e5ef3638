// The first things that a host does with a new instance, heard at its outputs.
#include <gtest/gtest.h>

#include "host/plugin_instance.h"
#include "support/measure.h"
#include "support/paths.h"

namespace qvl::test {
namespace {

// Plays the key from the very first sample, and gives its pitch in cents from 440 Hz once it has settled.
double CentsOfKey69(host::PluginInstance& instance, double rate) {
  instance.NoteOn(69);
  const host::Audio audio = instance.Render(1);
  const Samples settled = Between(audio.left, 0.5, 1, rate);
  EXPECT_GT(Rms(settled), 1e-3);
  return Cents(StrongestFrequency(settled, rate), 440);
}

TEST(Playing, AFreshInstanceIsInTuneAtEveryHostRate) {
  const host::PluginLibrary library(PluginPath());
  for (const double rate : {44100, 48000, 88200, 96000, 176400, 192000, 384000}) {
    host::PluginInstance instance(library, {.sampleRate = rate});
    EXPECT_NEAR(CentsOfKey69(instance, rate), 0, 2) << rate;
  }
}

TEST(Playing, ANoteRightAfterAChunkSounds) {
  const host::PluginLibrary library(PluginPath());
  host::PluginInstance instance(library);
  instance.Render(0.5);
  instance.SetChunk(instance.GetChunk());
  EXPECT_NEAR(CentsOfKey69(instance, kEngineRate), 0, 2);
}

}  // namespace
}  // namespace qvl::test
