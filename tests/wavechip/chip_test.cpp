#include "wavechip/chip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "support/measure.h"
#include "wavechip/chip_rig.h"

namespace qvl::chip {
namespace {

constexpr double kWaveRms = 0.35 / 8;  // Of every stored wave.

using namespace read_mode;

TEST(ChipEnvelope, RampsOverItsRateAndReportsWhenItPassesTheTarget) {
  CZqChipEnvelope envelope;
  envelope.SetControl(env_control::kTarget(0x8000) | env_control::kReportEnd);
  envelope.Step();
  EXPECT_EQ(envelope.out[0], 0);
  EXPECT_NEAR(envelope.out[22], 22.0 / 88, 1e-12);
  envelope.Step();
  EXPECT_FALSE(envelope.ended);
  envelope.Step();
  EXPECT_EQ(envelope.out[89 - 64], 1.0);
  EXPECT_TRUE(envelope.ended);
}

TEST(ChipEnvelope, DecayFallsAlongAParabola) {
  CZqChipEnvelope envelope;
  envelope.level = 1;
  envelope.SetControl(env_control::kDecay | env_control::kReportEnd);
  int blocks = 0;
  for (; !envelope.ended; ++blocks) envelope.Step();
  EXPECT_EQ(blocks, 5);  // n^2 / 2 x 7 / 65536 reaches 1 at n = 137.
  EXPECT_EQ(envelope.level, 0);
}

TEST(ChipFilter, EachModeHasItsResponseBelowAtAndAboveTheCorner) {
  constexpr double kCorner = 500;
  const struct {
    int mode;
    double q, below, at, above;
  } cases[] = {{CZQTVF::kLowPass, 0.25, 1, 4, 0},
               {CZQTVF::kBandPass, 0.25, 0, 4, 0},
               {CZQTVF::kHighPass, 0.25, 0, 4, 1},
               {CZQTVF::kPeak, 0.25, 1, 8, 1},
               {CZQTVF::kNotch, 0.25, 1, 0, 1},
               {CZQTVF::kPeakingEq, 1, 1, 3, 1},
               {CZQTVF::kLowShelf, 0.5, 2, 1.41, 1},
               {CZQTVF::kHighShelf, 0.5, 1, 1.41, 2},
               {CZQTVF::kGentleLowShelf, 0, 0, 0.72, 1},
               {CZQTVF::kGentleHighShelf, 0, 1, 0.72, 0},
               {15, 0, 1, 1, 1}};
  for (const auto& c : cases) {
    for (auto [hertz, gain] : {std::pair{20.0, c.below}, {kCorner, c.at}, {12000.0, c.above}}) {
      CZQTVF filter{.mode = c.mode};
      Block f, q, in;
      f.fill(2 * std::sin(std::numbers::pi * kCorner / 44100));
      q.fill(c.q);
      std::vector<float> out;
      while (out.size() < 44100) {
        for (int i = 0; i < kBlockSize; ++i) in[i] = std::sin(2 * std::numbers::pi * hertz * (out.size() + i) / 44100);
        for (double sample : filter.Run(f, q, in)) out.push_back(static_cast<float>(sample));
      }
      EXPECT_NEAR(test::AmplitudeAt(out, hertz), gain, 0.09) << "mode " << c.mode << " at " << hertz;
    }
  }
}

TEST(ChipFilter, LimitersClipAndWrapOnce) {
  EXPECT_EQ(CZQTVF{.limitScale = 16}.HardClip(-0.5), -0.0625);
  EXPECT_EQ(CZQTVF{.limitScale = 1}.Wrap(1.5), -0.5);
  EXPECT_EQ(CZQTVF{.limitScale = 1}.Wrap(-1.25), 0.75);
  EXPECT_EQ(CZQTVF{.limitScale = 1}.Wrap(1), 1);
}

// The deltas at addresses 1000 to 1003 are 1, 2, 4 and 8, so a fetched value tells which addresses were read.
TEST(ChipWave, LoopModesWalkTheirAddresses) {
  std::vector<uint8_t> bank(2048);
  for (int i = 0; i < 4; ++i) bank[1000 + i] = static_cast<uint8_t>(1 << i);
  const struct {
    int loopMode;
    bool reverse;
    int start, loopStart, loopEnd;
    std::vector<double> deltas;
  } cases[] = {{kLoop, false, 1000, 1001, 1003, {1, 2, 4, 8, 2, 4, 8, 2}},
               {kLoop, true, 1003, 1002, 1000, {8, 4, 2, 1, 4, 2, 1, 4}},
               {kAlternate, false, 1000, 1001, 1003, {1, 2, 4, 8, 8, 4, 2, 2, 4, 8}},
               {kOneShot, false, 1000, 1003, 1003, {1, 2, 4, 8, 8, 8, 8, 0, 0}}};
  for (const auto& c : cases) {
    CZqChipWG wave;
    wave.SetReadMode(kSampleKind(k8BitWithExponent) | kLoopMode(c.loopMode));
    wave.SetDirection(c.reverse ? kDirectionReverse : 0);
    wave.fetch.loopStart = c.loopStart;
    wave.fetch.loopEnd = c.loopEnd;
    wave.Start(bank, c.start);
    const auto& history = wave.fetch.history;
    std::vector<double> deltas{history[1], history[2] - history[1], history[3] - history[2]};
    wave.pitch.out.fill(1.0 / kBlockSize);
    while (deltas.size() < c.deltas.size()) {
      const double before = history[3];
      wave.Read();
      deltas.push_back(history[3] - before);
    }
    EXPECT_EQ(deltas, c.deltas) << "mode " << c.loopMode << (c.reverse ? " reversed" : "");
  }
}

// The fetch turns on whole samples, so the fractions and the raw words are kept for the driver and nothing else.
TEST(ChipWave, LoopFractionsAreKeptOnlyWhileFractionalPointsAreOnAndNeverHeard) {
  CZqChipWG wave;
  wave.SetReadMode(kSampleKind(k8BitWithExponent) | kLoopMode(kLoop) | kFractionalLoop);
  wave.SetLoopStart(100);
  wave.SetLoopEnd(200);
  wave.SetLoopFraction(0xC080);
  EXPECT_EQ(wave.loopPointA, 100.75);
  EXPECT_EQ(wave.loopPointB, 200.5);
  wave.SetLoopStart(wave_address::kSegment(3) | 300);
  EXPECT_EQ(wave.loopPointA, 300.75);
  EXPECT_EQ(wave.fetch.loopStart, 300);
  EXPECT_EQ(wave.fetch.loopEnd, 200);

  wave.SetReadMode(kSampleKind(k8BitWithExponent) | kLoopMode(kLoop));
  wave.SetLoopFraction(0xFFFF);
  wave.SetLoopStart(50);
  wave.SetReadMode(kSampleKind(k8BitWithExponent) | kLoopMode(kLoop) | kFractionalLoop);
  EXPECT_EQ(wave.loopPointA, 50);
  EXPECT_EQ(wave.loopPointB, 200.5);

  const auto rig = std::make_unique<ChipRig>();
  const auto play = [&](bool withFractions) {
    const SampleRecord saw = rig->FindSample("Saw", 60);
    rig->Start(0, "Saw", 60);
    if (withFractions) {
      rig->chip.SetReadMode(0, kSampleKind(k8BitWithExponent) | kOutputScale(10) | kLoopMode(kLoop) | kFractionalLoop);
      rig->chip.SetLoopStart(0, saw.loopStart);
      rig->chip.SetLoopEnd(0, saw.loopEnd);
      rig->chip.SetLoopFraction(0, 0xC080);
      rig->chip.SetRegA(0, 0xFFFFFFFF);
      rig->chip.SetRegB(0, 12345);
      rig->chip.SetWaveStart(0, saw.start);
    }
    std::vector<float> audio = rig->Render(0.5);
    rig->chip.SetKey(0, false);
    return audio;
  };
  EXPECT_EQ(play(true), play(false));
}

TEST(Chip, PlaysAStoredSineInTuneWithoutDrift) {
  const auto rig = std::make_unique<ChipRig>();
  rig->Start(5, "Sine", 69);
  const std::vector<float> audio = rig->Render(20);
  EXPECT_NEAR(test::Cents(test::StrongestFrequency(test::Between(audio, 1, 2)), 440), 0, 0.2);
  EXPECT_NEAR(test::Mean(test::Between(audio, 19, 20)), 0, 1e-3);
  EXPECT_NEAR(test::Rms(test::Between(audio, 19, 20)), kWaveRms, 0.001);
}

TEST(Chip, RingModulatedPairGivesSumAndDifferenceUntilThePartnerIsFreed) {
  const auto rig = std::make_unique<ChipRig>();
  rig->Start(63, "Sine", 69);
  rig->Start(64, "Sine", 81);
  using namespace structure_word;
  rig->chip.SetStructure(63, kType(CZqChipStructure::kFiltersThenRing) | kFilterMode(15) | kPartnerFilterMode(15));
  rig->chip.SetStructure(64, kFilterMode(CZQTVF::kLowPass));  // A partner ignores it.
  std::vector<float> audio = rig->Render(0.5);
  EXPECT_NEAR(test::AmplitudeAt(audio, 440), 16 * kWaveRms * kWaveRms, 0.002);
  EXPECT_NEAR(test::AmplitudeAt(audio, 1320), 16 * kWaveRms * kWaveRms, 0.002);
  EXPECT_LT(test::AmplitudeAt(audio, 880), 0.0002);

  rig->chip.SetKey(63, false);
  EXPECT_EQ(test::Peak(rig->Render(0.01)), 0);
  rig->chip.RestorePrimary(64);
  EXPECT_GT(test::AmplitudeAt(rig->Render(0.1), 880), kWaveRms);
}

TEST(Chip, ReportsOneVoiceOfAKindPerBlockHighestFirst) {
  const auto rig = std::make_unique<ChipRig>();
  for (int voice : {3, 90, 17}) rig->Start(voice, "Claves", 60);
  rig->Render(0.2);
  using Event = std::pair<VoiceEvent, int>;
  ASSERT_GE(rig->events.size(), 3U);
  EXPECT_EQ(rig->events[0], Event(VoiceEvent::kWave, 90));
  EXPECT_EQ(test::Peak(rig->Render(0.01)), 0);

  for (int voice : {3, 90, 17}) {
    rig->chip.SetReadMode(voice, kSampleKind(2));
    rig->chip.SetEnv3Control(voice, env_control::kReportEnd);
  }
  rig->events.clear();
  rig->Render(0.01);
  EXPECT_EQ(rig->events,
            (std::vector<Event>{{VoiceEvent::kEnv3, 90}, {VoiceEvent::kEnv3, 17}, {VoiceEvent::kEnv3, 3}}));
}

TEST(Chip, WildRegistersAreSilentOrIgnored) {
  const auto rig = std::make_unique<ChipRig>();
  for (int voice : {0, 1, 2, 127}) rig->Start(voice, "Saw", 60);
  rig->chip.SetWaveStart(0, wave_address::kBank(5));
  rig->chip.SetReadMode(0, kSampleKind(k8BitWithExponent) | kPitchLink | kLinkTwoBelow);
  rig->chip.SetDirection(1, kDirectionReverse);
  rig->chip.SetWaveStart(1, 1);  // Runs off the bottom of the bank.
  rig->chip.SetPitchLevel(2, -0x30000);
  rig->chip.SetPitchControl(2, pitch_control::kNoRestart);
  rig->chip.SetSend(2, 0, send_word::kBus(40) | 0x8000);
  rig->chip.SetStructure(127, structure_word::kType(1) | structure_word::kFilterMode(15));
  rig->chip.SetEnv3Control(127, 0);
  rig->Render(0.01);
  EXPECT_EQ(test::Peak(rig->Render(0.05)), 0);
}

}  // namespace
}  // namespace qvl::chip
