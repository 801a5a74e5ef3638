/*
 * Drives a RecordingEngine through an OutputResampler block by block and compares the collected
 * output with a computed sine. Convert does one whole run and returns both channels, the engine's
 * frame count and whether the host rate was accepted. The tests check the converted rates, that
 * block size leaves the samples unchanged, and the two cases without conversion: equal rates and
 * silence.
 */
#include "plugin/output_resampler.h"

#include <gtest/gtest.h>

#include "support/measure.h"
#include "support/recording_engine.h"

namespace qvl::test {
namespace {

struct Converted {
  bool supported;
  std::vector<float> left, right;
  int engineFrames;
};

Converted Convert(int hostRate, int frames, int blockSize, int engineRate = 44100) {
  RecordingEngine engine;
  OutputResampler converter;
  converter.setEngineRate(engineRate);
  // The fill of 9 lies far outside the expected signal, so a sample that was never written cannot
  // pass for sine or silence. The engine rate is already set when setHostRate runs here.
  Converted result{converter.setHostRate(hostRate), std::vector(frames, 9.0f), std::vector(frames, 9.0f), 0};
  for (int done = 0; done < frames; done += blockSize) {
    float* const outputs[] = {&result.left[done], &result.right[done]};
    engine.Process(outputs, 2, std::min(blockSize, frames - done), converter);
  }
  result.engineFrames = engine.frame;
  return result;
}

TEST(OutputResampler, KeepsPitchLevelAndPhaseAtEveryConvertedRate) {
  constexpr double kDelay = 11 / 44100.0;
  for (const int rate : {48000, 88200, 96000, 176400, 192000, 384000}) {
    SCOPED_TRACE(rate);
    const Converted out = Convert(rate, rate / 4, 480);
    EXPECT_TRUE(out.supported);
    EXPECT_NEAR(out.engineFrames, 44100.0 / 4, 1);
    std::vector<float> ideal(out.left.size());
    // The ideal sine is shifted by 11 engine samples, about 0.25 ms, so an error in phase shows as
    // a difference too.
    for (size_t i = 0; i < ideal.size(); ++i) ideal[i] = RecordingEngine::Sine(1.0 * i / rate - kDelay);
    EXPECT_LT(MaxDifference(Between(out.left, 0.01, 1, rate), Between(ideal, 0.01, 1, rate)), 1e-3);
    for (const float sample : Between(out.right, 0.01, 1, rate)) ASSERT_NEAR(sample, 1, 1e-3);
  }
}

TEST(OutputResampler, GivesTheSameSamplesForEveryBlockSize) {
  for (const auto& [engineRate, hostRate] : {std::pair(44100, 48000), {44100, 384000}, {96000, 44100}}) {
    const Converted whole = Convert(hostRate, 20000, 20000, engineRate);
    for (const int blockSize : {1, 37}) EXPECT_EQ(Convert(hostRate, 20000, blockSize, engineRate).left, whole.left);
  }
}

TEST(OutputResampler, PassesItsOwnRateThroughAndIsSilentAtOthers) {
  const Converted same = Convert(44100, 100, 7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(same.left[i], RecordingEngine::Sine(i / 44100.0));

  // 22050 is accepted and still gives silence, so the return value of setHostRate alone does not
  // promise sound.
  for (const auto& [rate, listed] : {std::pair(22050, true), {32000, false}, {0, false}}) {
    const Converted out = Convert(rate, 100, 50);
    EXPECT_EQ(out.supported, listed);
    EXPECT_EQ(Peak(out.left) + Peak(out.right), 0);
  }
}

}  // namespace
}  // namespace qvl::test
