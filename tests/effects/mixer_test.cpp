/*
 * Measures the mixer from outside: a short signal goes into one voice bus, and the sample where it
 * first comes out shows latency, routing and gain together. The fixture drives a complete rack
 * through RackRig::Mix and changes it through `control`, which refers to that same rack's mixer.
 * LoneMixer drops the rack and supplies the units' outputs itself, so that two mixers can be fed
 * identical data and compared block by block. The last two tests check the smoothing of words and
 * the timing helper by themselves.
 */
#include <gtest/gtest.h>

#include <random>

#include "effects/rig.h"
#include "effects/system/mix_program.h"
#include "effects/system/system_programs.h"

namespace qvl::test {
namespace {

using namespace fx;
using enum EffectUnit;

constexpr double kOutputGain = 4;

class Mixer : public testing::Test {
 protected:
  // The impulse response, once the words have arrived.
  StereoSignal Ping(int bus) {
    // Gains glide to a new value, so an impulse sent right after a change would be scaled by a
    // gain still on its way. The silence also lets earlier sound run out.
    rig.Mix(bus, Silence(0.05));
    return rig.Mix(bus, Impulse(0.1, 0.01));
  }

  RackRig rig;
  CDspMixControl& control = rig.rack().mixer();
};

TEST_F(Mixer, DryAndSlotPathsArriveTogetherAfter96Samples) {
  // A bypassed slot has to cost the same 96 samples as a running one, or switching it would shift
  // the sound against the dry path.
  for (bool enabled : {true, false}) {
    control.SetEnable(kMfx0, enabled);
    for (int bus : {kDryBusA, kMfxBus}) {
      const StereoSignal left = Ping(bus);
      // Even buses of a pair feed the left side and odd ones the right, so the opposite side must
      // stay silent, for which Onset gives -1.
      EXPECT_EQ(Onset(left.left), 96);
      EXPECT_NEAR(left.left[96], 0.1 * kOutputGain, 1e-3);
      EXPECT_EQ(Onset(left.right), -1);
      EXPECT_EQ(Onset(Ping(bus + 1).right), 96);
    }
  }
  EXPECT_EQ(Onset(Ping(kDryBusB).left), -1);
}

TEST_F(Mixer, OnlyTheFirstSlotRunsButTheOthersCanBeBypassedAndChained) {
  EXPECT_EQ(Onset(Ping(kMfxBus + 2).left), -1);
  // Slot 1 is silent while enabled. Bypassed and sent into slot 0, it comes out a block and one
  // sample later than slot 0 does: 96 + 32 + 1 = 129.
  control.SetEnable(kMfx1, false);
  control.SelectSlotOutput(1, MixOutput::kSlot0);
  EXPECT_EQ(Onset(Ping(kMfxBus + 2).left), 96 + 32 + 1);
}

TEST_F(Mixer, SendsLineUpWithTheDryPath) {
  // The chorus delay at its shortest echoes after 2 samples.
  rig.rack().chorus().Apply(EMCHO_TYPE_DLY, std::array<int16_t, 14>{0, 0, 0, 0, 0, 0, 0, 0, 0, 49, 17, 127, 127, 0});
  EXPECT_EQ(Onset(Ping(kChorusBus).left), 96 + 2);
  rig.rack().mfx(0).SetSends(0, 127, 0);
  // A left input leaves the right side silent on the direct path, so an onset there can come from
  // the chorus send alone.
  EXPECT_EQ(Onset(Ping(kMfxBus).right), 96 + 2);
  // From here the chorus feeds the reverb and no longer the output, hence the silence until the
  // reverb has been set up.
  rig.rack().chorus().SetLevelAndOutputSelect(127, 1);
  EXPECT_EQ(Onset(Ping(kChorusBus).left), -1);

  rig.rack().reverb().Apply(EMREV_TYPE_PLATE, std::array<int16_t, 10>{0, 0, 0, 20, 127, 0, 0, 36, 0, 36});
  constexpr int kShortestPreDelay = 5;
  EXPECT_EQ(Onset(Ping(kReverbBus).left), 96 + kShortestPreDelay);
  // The tail of the previous ping must die away first, or Onset would find it instead of the new
  // echo at 96 + 2 + 5 = 103.
  rig.Mix(0, Silence(3));
  EXPECT_EQ(Onset(Ping(kChorusBus).left), 96 + 2 + kShortestPreDelay);
}

TEST_F(Mixer, MasteringAddsABlockAndChangesNothingElse) {
  const float dry = Ping(kDryBusA).left[96];
  control.SetEnable(kMastering, true);
  rig.rack().mastering().SetValues(std::vector<int16_t>(21, 1));
  // Exact equality is meant: the same float has to come out at sample 128 as came out at 96
  // before.
  EXPECT_EQ(Ping(kDryBusA).left[96 + 32], dry);
}

TEST_F(Mixer, OutputGainRisesByADecibelARow) {
  for (int row = 0; row <= 24; ++row) {
    control.SelectOutputGainRow(row);
    // The last sample is taken because the gain has settled by then. At row 24 the level is about
    // 0.01 * 15.8 = 0.158, still well below full scale.
    EXPECT_NEAR(Decibels(rig.Mix(kDryBusA, Constant(0.01, 0.05)).left.back() / 0.01), row, 0.1);
  }
}

TEST_F(Mixer, BadSamplesAreContained) {
  const Signal out = rig.Mix(kDryBusA, {std::nanf(""), INFINITY, -1e30f}).left;
  EXPECT_TRUE(AllFinite(out));
  // The second run checks that nothing of the bad samples lives on in the mixer's state.
  EXPECT_LE(Peak(rig.Mix(kDryBusA, Silence(0.01)).left), 1);
}

TEST_F(Mixer, AStrongerHolderKeepsASwitchOff) {
  using enum HoldPriority;
  EXPECT_TRUE(control.SetSwitch(kMfx0, false, kSoundChange));
  EXPECT_EQ(rig.blocksWaited(), 2 * 16);  // 11 ms for this, and as much for the mastering's reset.
  // The weaker holder gets false in both directions: it can neither take over the hold nor open
  // the switch. Once the stronger one lets go, even kSetup may close it.
  EXPECT_FALSE(control.SetSwitch(kMfx0, false, kTypeChange));
  EXPECT_FALSE(control.SetSwitch(kMfx0, true, kTypeChange));
  EXPECT_EQ(Onset(Ping(kMfxBus).left), -1);
  EXPECT_TRUE(control.SetSwitch(kMfx0, true, kSoundChange));
  EXPECT_EQ(Onset(Ping(kMfxBus).left), 96);
  EXPECT_TRUE(control.SetSwitch(kMfx0, false, kSetup));
}

// One mixer with its memory, its slots' buffers and its voice buses.
struct LoneMixer {
  DspMemory memory;
  std::array<SlotBuffers, kEffectUnitCount> slots;
  std::array<Block, kVoiceBusCount> voices{};
  std::array<Block, 4> outputs{};
  // Declared last because members are initialised in order, and this one takes the memory and
  // pointers to the slots above.
  CDSP_sys_mix mixer{memory, Slots()};

  CDSP_sys_mix::Slots Slots() {
    CDSP_sys_mix::Slots list;
    for (size_t i = 0; i < list.size(); ++i) list[i] = &slots[i];
    return list;
  }

  void Run(bool fast) {
    MixBuses buses;
    for (int i = 0; i < kVoiceBusCount; ++i) buses.voices[i] = voices[i].data();
    for (int i = 0; i < 4; ++i) buses.outputs[i] = outputs[i].data();
    // Both paths run between the same StartBlock and FinishBlock calls, so their delay memories
    // advance in step.
    memory.StartBlock();
    fast ? mixer.ProcessFast(buses) : mixer.ProcessPlain(buses);
    memory.FinishBlock();
  }
};

TEST(MixerPaths, TheFastOneMatchesThePlainOneBitForBit) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "This processor runs only the plain mixer.";
  std::mt19937 random(7);
  const auto below = [&](uint32_t limit) { return static_cast<int>(random() % limit); };
  const auto sample = [&] { return AwkwardSample(random, 3e-5); };

  // A third of the words are 0, two ninths are 0x4000, and the rest are spread over the signed
  // 16-bit range.
  const auto word = [&] { return below(3) == 0 ? 0 : below(3) == 0 ? 0x4000 : below(65536) - 32768; };

  auto plain = std::make_unique<LoneMixer>(), fast = std::make_unique<LoneMixer>();
  for (int setting = 0; setting < 24; ++setting) {
    // Every word anew, with the slots chained in a few settings only; then the blocks while they move and after.
    for (int index = mix::kFirstWord; index < mix::kFirstWord + mix::kWordCount; ++index) {
      const int value = word();
      for (LoneMixer* rig : {plain.get(), fast.get()}) rig->mixer.SetParamWord(index, value);
    }
    // Even settings clear the chain words again, while odd ones keep their random values.
    if (setting % 2 == 0) {
      for (const auto& row : mix::kChain) {
        for (int index : row) {
          for (LoneMixer* rig : {plain.get(), fast.get()}) rig->mixer.SetParamWord(index, 0);
        }
      }
    }
    for (int index : {mix::kExternalGain[0], mix::kExternalGain[1], mix::kSendBusGain, mix::kOutputB.rightToLeft}) {
      const int value = word();
      for (LoneMixer* rig : {plain.get(), fast.get()}) rig->mixer.SetCoef(index, value);
    }
    for (int block = 0; block < 40; ++block) {
      for (int bus = 0; bus < kVoiceBusCount; ++bus) {
        for (int i = 0; i < kBlockSize; ++i) plain->voices[bus][i] = sample();
      }
      for (SlotBuffers& slot : plain->slots) {
        for (Block& out : slot.out) {
          for (double& x : out) x = sample();
        }
      }
      // Only what the mixer reads is copied. The slots' inputs and the outputs are left alone, so
      // the checks below compare what each mixer wrote itself.
      fast->voices = plain->voices;
      for (int unit = 0; unit < kEffectUnitCount; ++unit) fast->slots[unit].out = plain->slots[unit].out;

      plain->Run(false);
      fast->Run(true);
      // Bits are compared because == would reject two equal NaNs and accept 0.0 for -0.0.
      ASSERT_TRUE(SameBits(plain->outputs, fast->outputs)) << "setting " << setting << ", block " << block;
      ASSERT_TRUE(SameBits(plain->voices, fast->voices)) << "setting " << setting << ", block " << block;
      for (int unit = 0; unit < kEffectUnitCount; ++unit) {
        ASSERT_TRUE(SameBits(plain->slots[unit].in, fast->slots[unit].in)) << "unit " << unit << ", block " << block;
        ASSERT_TRUE(SameBits(plain->slots[unit].out, fast->slots[unit].out)) << "unit " << unit << ", block " << block;
      }
    }
  }
}

TEST(SmoothedWords, MoveByThreePercentAndThenLandExactly) {
  SmoothedWords words;
  words.Set(900, 0.5);
  words.Step();
  // Each step covers 3% of what is left: 0.5 * 0.03 = 0.015, then 0.015 + 0.485 * 0.03 = 0.02955.
  EXPECT_DOUBLE_EQ(words[900], 0.015);
  words.Step();
  EXPECT_DOUBLE_EQ(words[900], 0.02955);
  for (int i = 0; i < 700; ++i) words.Step();
  // After 702 steps the glide alone would still be about 2.6e-10 short, so equality needs the
  // final jump onto the target.
  EXPECT_EQ(words[900], 0.5);
}

TEST(Timing, PhaseFollowsTheClockAndWaitsCountWholeBlocks) {
  RackRig rig;
  EffectTiming& timing = rig.rack().timing();
  // Both ends count, which makes 2335 ticks.
  for (int tick = 0; tick <= 2304 + 30; ++tick) timing.AdvanceClock();
  EXPECT_EQ(timing.TempoSyncPhase(12), 288);
  EXPECT_EQ(timing.TempoSyncPhase(21), 180);
  EXPECT_EQ(timing.TempoSyncPhase(22), 0);

  const int before = rig.blocksWaited();
  timing.WaitDspSettleMs(1);
  // A wait that ends inside a block lasts until that block is over, so 1 ms takes two.
  EXPECT_EQ(rig.blocksWaited(), before + 2);
}

}  // namespace
}  // namespace qvl::test
