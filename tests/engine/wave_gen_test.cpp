/*
 * Checks the soft saturation curve and the denormal guard by themselves, then runs whole engines
 * through an EngineRig to see that they close cleanly and let a second thread read the meter. Each
 * engine test builds its own rig, so no state passes from one to another. The threaded test ends
 * by checking that the last cutoff and tempo written have arrived.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/denormal_guard.h"
#include "support/engine_rig.h"

namespace qvl::test {
namespace {

TEST(SoftSaturate, FollowsItsCurveAndLimits) {
  EXPECT_NEAR(SoftSaturate(0.5f), 0.5049f, 1e-4);
  EXPECT_NEAR(SoftSaturate(-1.0f), -0.933f, 1e-3);
  EXPECT_NEAR(SoftSaturate(1.2f), 0.99971f, 1e-5);
  EXPECT_EQ(SoftSaturate(1.3f), 1.0f);
  EXPECT_EQ(SoftSaturate(-1e30f), -1.0f);
  EXPECT_EQ(SoftSaturate(0.0f), -7.92001759e-14f);
}

TEST(DenormalGuard, FlushesOnlyWhileItLives) {
  volatile float tiny = 1e-37f;
  volatile float product = 1;
  {
    // The guard lives for this block alone. The product, about 1e-40, is below the smallest normal
    // float, about 1.2e-38, so it becomes zero here but stays a denormal after the block. The
    // volatile operands keep the multiplication at run time.
    const CDenormalGuard guard;
    product = tiny * 1e-3f;
  }
  EXPECT_EQ(product, 0.0f);
  product = tiny * 1e-3f;
  EXPECT_GT(product, 0.0f);
}

TEST(WaveGenThread, ClosingDeliversWhatIsStillQueued) {
  EngineRig rig;
  rig.engine->NoteOn(60, 100);
  rig.engine.reset();
  ASSERT_FALSE(rig.words.empty());
  EXPECT_EQ(rig.words.front(), (MdwWord{0x90, 60, 100, kMidiInPort}));
}

TEST(WaveGenThread, ClosingInTheMiddleOfAnEffectChangeReturns) {
  EngineRig rig;
  rig.Write("QORTP_REV_SW", 1);
  rig.Write("EMPV_REV_TYPE", 3);
  rig.RenderBlocks(2);
}

// Writes, like messages, come from the thread that renders; only the meter is read from elsewhere.
TEST(WaveGenThread, AnotherThreadMayReadPeaksWhileOneRendersAndWrites) {
  EngineRig rig;
  std::atomic<bool> done = false;
  std::thread meter([&] {
    for (int round = 0; !done; ++round) rig.engine->ReadPeak(round % 2);
  });
  for (int round = 0; round <= 100; ++round) {
    for (int tone = 0; tone < 4; ++tone) rig.Write("EMPT_CUTOFF", round, tone);
    rig.engine->SetTempo(1000 + round);
    rig.engine->ClockTick();
    rig.engine->ControlChange(cc::kModulation, 5);
    rig.RenderBlocks(1);
  }
  done = true;
  meter.join();
  rig.Settle();
  EXPECT_EQ(rig.memory().SelectPart(kPatchToneBlock, 0, 0, 3)[EMPT_CUTOFF], 100);
  // The last round sets 1000 + 100 = 1100 and the kernel reports 110, so SetTempo counts in tenths
  // of the kernel's unit.
  EXPECT_EQ(rig.engine->domain().kernel().time.GetTempo(), 110);
}

}  // namespace
}  // namespace qvl::test
