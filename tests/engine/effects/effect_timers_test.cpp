/*
 * Steps the two small timers of the effects by hand, without an engine. One lets the external
 * input in through the mixer, and the other ages the level meters. AudioIoRig logs the parameter
 * words the mixer writes, so a test can tell on which tick a write took place.
 */
#include "engine/effects/effect_timers.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/writers/curves.h"

namespace qvl {
namespace {

// A mixer whose driver only takes note of the words written.
struct AudioIoRig : fx::CTRQDSPDrv, fx::RenderWaiter {
  explicit AudioIoRig(fx::CInternalEfctDsp& dsp) : CTRQDSPDrv(dsp), timing(dsp, *this) {}

  void WriteParamWord(int index, int word) override { written.emplace_back(index, word); }
  bool Yield() override { return false; }
  void Spend(int) override {}

  using Words = std::vector<std::pair<int, int>>;
  // The order of these members matters: the mixer is built on the timing, and the audio timer on
  // the mixer and the meter.
  Words written;
  fx::EffectTiming timing;
  fx::CDspMixControl mixer{*this, timing};
  CEfctMeter meter;
  CEfctAudioIO audioIo{mixer, meter};
};

TEST(EffectAudioIo, OpensTheInputOnItsFirstAndFifthTicksWhateverResetsComeBetween) {
  fx::CInternalEfctDsp dsp;
  AudioIoRig rig(dsp);
  const AudioIoRig::Words opened = {{fx::mix::kExternalLevel, fx::LevelCurve(127)}};
  for (int tick = 1; tick <= 12; ++tick) {
    rig.written.clear();
    // A reset before each tick must not restart the count, or the input would be opened on every
    // tick instead of the first and fifth.
    rig.audioIo.Reset();
    rig.audioIo.Tick();
    EXPECT_EQ(rig.written, tick == 1 || tick == 5 ? opened : AudioIoRig::Words{}) << tick;
  }

  const uint32_t decays[] = {0x7BA3D, 0x7FFFA, 0x80000, 0x7FFFA};
  for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(rig.meter.channel(channel).decay, decays[channel]);
}

TEST(EffectMeter, AnUnknownRateCodeHoldsTheLevel) {
  CEfctMeter meter;
  for (const int code : {0, 9, -1}) {
    // A known code goes first, so that the 0x80000 seen afterwards comes from the unknown code and
    // isn't left over. That value stands for no decay.
    meter.SetDecay(1, 8);
    EXPECT_EQ(meter.channel(1).decay, 0x78D0Eu);
    meter.SetDecay(1, code);
    EXPECT_EQ(meter.channel(1).decay, 0x80000u);
  }
}

TEST(EffectMeter, ClearsTheSlotsThatAreNotHeldOneChannelAtATime) {
  CEfctMeter meter;
  for (int tick = 0; tick < 5; ++tick) {
    // Every channel gets one held and one free slot in each pair anew, so each tick is judged
    // alone.
    for (int i = 0; i < 4; ++i) meter.channel(i) = {{{{7, false}, {7, true}}}, {{{7, true}, {7, false}}}};
    meter.Tick();
    for (int i = 0; i < 4; ++i) {
      const CEfctMeter::Channel& channel = meter.channel(i);
      // Channels take turns, so the fifth tick returns to channel 0. In the served channel the
      // free slots drop from 7 + 7 to 0 and become held, while the slots already held keep their
      // 14.
      const bool served = i == tick % 4;
      EXPECT_EQ(channel.wide[0].value + channel.narrow[1].value, served ? 0 : 14);
      EXPECT_EQ(channel.wide[0].held && channel.narrow[1].held, served);
      EXPECT_EQ(channel.wide[1].value + channel.narrow[0].value, 14);
    }
  }
}

}  // namespace
}  // namespace qvl
