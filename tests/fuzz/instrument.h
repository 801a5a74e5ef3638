/*
 * Sets up a playable instrument for the fuzz targets: the constructor attaches the instance to the
 * conductor, PlayNote renders one block and checks it, and the destructor detaches before the
 * members go.
 */
#pragma once

#include "plugin/conductor.h"
#include "support/instrument_rig.h"
#include "support/measure.h"
#include "support/wave_images.h"

namespace qvl::test {

// One instance with its conductor and engine, outside any test.
class FuzzedInstrument : public InstrumentRig, private IHostAutomation {
 public:
  FuzzedInstrument() {
    conductor.setHostRate(44100);
    conductor.attach(instance, CWaveGen::Create({InternalWaveImage(), ExpansionWaveImage()}));
  }
  ~FuzzedInstrument() override { conductor.detach(); }

  void PlayNote() {
    std::vector<float> left(128), right(left.size());
    float* const outputs[] = {left.data(), right.data()};
    // Notes left by an earlier input would otherwise sound on into this block.
    conductor.pushAllSoundOff();
    conductor.pushMidiEvent(ChannelMessage(ChannelMessage::kNoteOn, 60, 100), 0);
    conductor.process(outputs, static_cast<int32_t>(left.size()), 120);
    EXPECT_TRUE(AllFinite(left) && AllFinite(right));
  }

  CZelModuleInstance& instance = Open();
  CVst2Conductor conductor{*this};

 private:
  // GoogleTest leaves TestBody pure, so without a body no object could be made.
  void TestBody() override {}
  void beginEdit(int) override {}
  void automate(int, float) override {}
  void endEdit(int) override {}
};

}  // namespace qvl::test
