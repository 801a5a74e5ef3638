/*
 * Checks the building blocks of the effects' signal processor: the arithmetic of its words, its
 * delay memory, the taps and modulators that programs are made of, and a slot that runs a whole
 * program. Most tests write coefficients or addresses to the fixture's `dsp`, then alternate reads
 * with `StepSample`, which moves on by one sample. Expected values are mostly exact, as the word
 * formats and the sample on which a value appears are part of what is tested.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "effects/dsp/delay_taps.h"
#include "effects/dsp/modulators.h"
#include "effects/dsp/program_slot.h"

namespace qvl::fx {
namespace {

class DspCore : public testing::Test {
 protected:
  // Declared before `dsp`, which is constructed from it.
  DspMemory memory;
  TrqDspSim dsp{{memory, BlockOf(EffectUnit::kMfx0)}};
};

TEST(WordMath, WrapsLikeAnAccumulatorAndAlwaysReturns) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Values wrap with a period of 2, so 2.5 gives 0.5 and -3.25 gives 0.75. At odd whole numbers
  // the sign flips: 1 and 3 give -1, while -1 and -7 give 1. Infinity and NaN have no remainder
  // and must come back as 0.
  const std::pair<double, double> kCases[] = {{0.999, 0.999}, {1, -1}, {-1, 1},    {2.5, 0.5},     {-3.25, 0.75},
                                              {3, -1},        {-7, 1}, {1e300, 0}, {kInfinity, 0}, {std::nan(""), 0}};
  for (const auto& [x, wrapped] : kCases) EXPECT_EQ(WrapUnit(x), wrapped) << x;
  // Words are cut towards zero in steps of 2^-23. Rounding would turn the first value into 1, and
  // flooring would turn the second into -2^-23.
  EXPECT_EQ(Quantize24(0.99999999), 1 - 0x1p-23);
  EXPECT_EQ(Quantize24(-0x1p-24), 0);
}

// A stored NaN reads 0, whatever the sign of the NaN.
TEST(WordMath, SaturatesToTheSameBitsAsTheComparisonsItStandsFor) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double kCases[] = {0.0,          -0.0,    0.5, -0.5, 1,         -1,         std::nextafter(1.0, 2.0),
                           1e-310,       -1e-310, 7,   -7,   kInfinity, -kInfinity, std::nan(""),
                           -std::nan("")};
  // Comparing bits tells 0.0 from -0.0, which == does not.
  const auto bits = [](double x) { return std::bit_cast<uint64_t>(x); };
  for (const double x : kCases) {
    // NaN needs its own case: `std::max(-1.0, NaN)` returns its first argument, so the comparisons
    // alone would give -1.
    const uint64_t expected = bits(std::isnan(x) ? 0.0 : std::min(1.0, std::max(-1.0, x)));
    EXPECT_EQ(bits(Saturate(x)), expected) << x;
    EXPECT_EQ(bits(Saturate(Stereo{x, x}).right), expected) << x;
    // Here NaN gives 1, because `std::min` also keeps its first argument when the comparison
    // fails.
    EXPECT_EQ(bits(AbsSaturate(x)), bits(std::min(1.0, std::abs(x)))) << x;
  }
}

TEST_F(DspCore, ConvertsWordsAndDropsThoseItDoesNotOwn) {
  dsp.BindCoef(141);
  // Only the low 16 bits count: 0x8000 is -32768, or -1.
  dsp.SetCoef(141, 0x18000);
  EXPECT_EQ(dsp.coef(141), -1);
  for (const auto& [code, value] : {std::pair{0, 1.0}, {1, 2.0}, {2, 4.0}, {3, 1.0}, {4, 16.0}}) {
    // 32767 reads as exactly 1 before the shift. Codes 1, 2 and 4 multiply it by 2, 4 and 16,
    // while code 3 leaves it alone.
    dsp.SetCoefShift(141, 32767, code);
    EXPECT_EQ(dsp.coef(141), value);
  }
  // Word 142 was not bound, so the write is dropped and does not create it.
  dsp.SetCoef(142, 1);
  EXPECT_FALSE(dsp.HasCoef(142));
}

TEST_F(DspCore, InterpolatedTapIsServedOneSampleLate) {
  InterpolatedTap tap(dsp);
  std::vector<double> out;
  for (int i = 0; i < 103; ++i) {
    out.push_back(tap.Read(WordsToPosition(kMfxRegion + (i == 0 ? 0 : 100.25))));
    dsp.WriteDelay(kMfxRegion, i == 0 ? 1 : 0);
    dsp.StepSample();
  }
  // An impulse goes in on pass 0. A position of 100.25 splits it between two words, 0.75 on pass
  // 100 and 0.25 on pass 101.
  EXPECT_EQ(std::vector(out.begin() + 99, out.end()), (std::vector<double>{0, 0.75, 0.25, 0}));
  EXPECT_EQ(out[1], 0);  // Still at the first position.
}

TEST_F(DspCore, ClearingARegionWrapsAroundTheRing) {
  std::fill_n(memory.delay(), DspMemory::kDelayWords, 1.0);
  // This covers the last two words and then words 0, 1 and 2.
  memory.Clear(DspMemory::kDelayWords - 2, 5);
  EXPECT_EQ(std::count(memory.delay(), memory.delay() + DspMemory::kDelayWords, 0.0), 5);
  EXPECT_EQ(memory.delay()[2], 0);
}

TEST_F(DspCore, CrossfadeStartsWithBothTapsAndEndsOnOne) {
  CrossfadedTap tap(dsp, {14, 15, 171}, kMfxRegion + 1);
  dsp.SetAddress(15, kMfxRegion + 2);
  // Nothing here steps the sample, so the two written words stay under the taps and only the fade
  // changes the sum.
  const auto read = [&] {
    dsp.WriteDelay(kMfxRegion + 1, 0.25);
    dsp.WriteDelay(kMfxRegion + 2, 0.5);
    return tap.Read();
  };
  EXPECT_EQ(read(), 0);  // The constant words are not there yet.
  dsp.StepSample();
  // Each read takes 149 / 32768 off the old tap's share. After 219 reads a little is left, as 219
  // * 149 is 32631; the 220th passes 32768, and only the 0.5 of the new tap remains.
  dsp.SetCoef(171, -149);
  EXPECT_EQ(read(), 0.75);
  for (int i = 0; i < 219; ++i) read();
  EXPECT_EQ(read(), 0.5);
}

TEST_F(DspCore, SequencerPlaysItsStepsAndRestartsEveryTime) {
  constexpr StepCoefs kCoefs = StepsAt(146, 193, 242);
  StepSequencer steps(dsp, kCoefs, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  dsp.SetCoef(kCoefs.rate.coarse, 16384);  // 64 samples a step.
  dsp.SetCoef(kCoefs.hold, 16384);
  const auto block = [&] {
    std::vector<double> values;
    for (int i = 0; i < kBlockSize; ++i, dsp.StepSample()) values.push_back(steps.Next());
    steps.EndBlock();
    return values;
  };
  EXPECT_EQ(block()[1], 9);  // Until the constant words arrive.
  for (int round = 0; round < 2; ++round) {
    // Both rounds write the same value, so the write itself has to restart the steps, even from
    // the middle of the sequence.
    dsp.SetCoef(kCoefs.restart, 16384);
    const std::vector<double> first = block();
    EXPECT_EQ(first[1], 16);
    EXPECT_EQ(first[2], 1);
    // A step lasts two blocks, so sample 5 of the blocks after the restart reads 1, 2, 2, 3, 3, 4.
    for (int i = 1; i < 7; ++i) EXPECT_EQ(block()[5], 1 + i / 2);
  }
}

TEST_F(DspCore, TimeGlideJumpsWhenOffAndCreepsWithoutARate) {
  TimeGlide glide(dsp, {WideAt(170), WideAt(172), 184, 187});
  dsp.StepSample();
  dsp.SetCoef(171, 100);
  // A zero here turns the glide off, so the time jumps to its target. 16384 turns it on, and
  // without a rate it moves 1/16 word a call: 16 calls cover the one word, and the rest show that
  // it stops there.
  dsp.SetCoef(187, 0);
  EXPECT_EQ(glide.Next(), WordsToPosition(100));
  dsp.SetCoef(187, 16384);
  dsp.SetCoef(171, 99);
  EXPECT_EQ(glide.Next(), WordsToPosition(100 - 1.0 / 16));
  for (int i = 0; i < 30; ++i) glide.Next();
  EXPECT_EQ(glide.Next(), WordsToPosition(99));
}

// The rotary's speed: without a rate the share is always nothing, and a whole step of 1/16 word moves it away from a
// target that lies between the two starts.
TEST_F(DspCore, ASpeedCreepsUpAboveOneStepAndDownAtOrBelowIt) {
  TimeGlide speed(dsp, {WideAt(170), WideAt(172), 184, 187}, TimeGlide::Creep::kUpward);
  dsp.StepSample();
  for (const auto& [start, next] : {std::pair{100, 100.0625}, {0, -0.0625}}) {
    // Jumping to the start first makes each case independent of where the last one ended.
    dsp.SetCoef(187, 0);
    dsp.SetCoef(171, start);
    EXPECT_EQ(speed.Next(), WordsToPosition(start));
    dsp.SetCoef(187, 16384);
    dsp.SetCoef(171, 50);
    EXPECT_EQ(speed.Next(), WordsToPosition(next)) << start;
  }
}

// Echoes its left input at address word 14, times coefficient 141.
class Echo final : public StereoProgram<Echo> {
 public:
  explicit Echo(const ProgramSite& site) : StereoProgram(site), gain_(BindCoef(141)), tap_(BindAddress(14, 0)) {}

  Stereo Tick(Stereo in) {
    const double echo = ReadDelay(tap_);
    WriteDelay(kMfxRegion, in.left);
    return {gain_ * echo, in.right};
  }

 private:
  // References, so that words written to the slot later are seen by the next `Tick`.
  const double& gain_;
  const int& tap_;
};

TEST(ProgramSlot, RelocatesAProgramAndGuardsItsInput) {
  DspMemory memory;
  ProgramSlot slot(
      memory, EffectUnit::kMfx2, [](int) -> ProgramFactory { return MakeProgram<Echo>; }, 0);
  // The program's own numbers are moved for this unit: coefficient 141 becomes 621, address word
  // 14 becomes 94 and its delay region begins at 0x41800.
  slot.SetCoef(621, 16384);
  slot.SetAddress(94, 0x41800 + 9);
  SlotBuffers& io = slot.buffers();
  io.in[0][0] = 1.7;
  io.in[1][0] = std::nan("");
  slot.Run();
  // The 1.7 is limited to 1 on the way in and halved by the coefficient. An offset of 9 words
  // sounds 10 samples later.
  EXPECT_EQ(io.out[0][10], 0.5);
  EXPECT_EQ(memory.delay()[0x41800], 1);
  EXPECT_EQ(io.out[1][0], 0);
  // The NaN is replaced in the input buffer itself, not just in the output.
  EXPECT_EQ(io.in[1][0], 0);
}

}  // namespace
}  // namespace qvl::fx
