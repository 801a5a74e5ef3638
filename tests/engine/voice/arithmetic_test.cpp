/*
 * Pins the numbers behind a voice: conversions into chip units, envelope and gain curves, glides,
 * LFO shapes, the tempo clock and the walk over service clients. Most tests are tables of inputs
 * and exact results, with rows placed at the ends of a range and where a limit sets in. Stateful
 * objects are stepped by hand, so the results do not depend on real time. A changed rounding rule
 * shows up here first as a difference of one.
 */
#include <gtest/gtest.h>

#include "engine/voice/common/service.h"
#include "engine/voice/driver/conversions.h"
#include "engine/voice/servers/envelope.h"
#include "engine/voice/servers/lfo.h"
#include "engine/voice/servers/portamento.h"

namespace qvl::voice {
namespace {

using Rows = std::initializer_list<std::pair<int, int>>;

// Compares after a cast to int, so a fraction in the result is cut off and not rounded. A failure
// names the input of its row.
void ExpectRows(auto function, Rows rows) {
  for (const auto& [in, out] : rows) EXPECT_EQ(static_cast<int>(function(in)), out) << in;
}

// Straight down in level, not in decibels: half way in half a second, and over after a second and a tick.
TEST(MetronomeFade, TakesASecond) {
  MetronomeFade fade(kMaxData);
  VoiceFrame frame;
  // Collects until Tick gives no value. An amplitude of 0 is still a value, which is why the final
  // silence counts as tick 101.
  std::vector<int> amplitudes;
  while (const std::optional<int> amplitude = fade.Tick(frame)) amplitudes.push_back(*amplitude);
  ASSERT_EQ(amplitudes.size(), 101u);
  // The level is already one step down at the first tick. The steps are even, (8110 - 4) / 99 or
  // about 81.9 each, which leaves 4 after a hundred ticks.
  EXPECT_EQ(amplitudes[0], ChipAmplitude(8110));
  EXPECT_EQ(amplitudes[49], ChipAmplitude(4098));
  EXPECT_EQ(amplitudes[99], ChipAmplitude(4));
  EXPECT_EQ(amplitudes[100], 0);
  EXPECT_EQ(frame.amplitude.milliseconds, kTickMs);
  EXPECT_EQ(fade.loudnessGain(), kUnity);
  EXPECT_LT(MetronomeFade(64).loudnessGain(), kUnity / 2);
}

TEST(VoiceConversions, PitchesAndRates) {
  // An octave is 12000 and a ratio of one is 0x10000. The octave up stops just below two, at
  // 0x1FFFF.
  ExpectRows(PitchToRatio, {{0, 0x10000}, {12000, 0x1FFFF}, {-12000, 0x8000}, {23999, 0x3FFF0}, {-96000, 0xFF}});
  // Rates count in hundreds of hertz from 44100, so 320 gives 12000 * log2(320 / 441) = -5552. A
  // rate of 0 is read as 320.
  ExpectRows(SampleRateToPitch, {{441, 0}, {320, -5552}, {0, -5552}, {882, 12000}, {160, -17552}});
  ExpectRows(RateToRateCode, {{0, 0}, {3, 0}, {4, 1}, {8, 3}, {10, 4}, {11, 15}});
  ExpectRows(CutoffToCoefficient, {{-1, 23}, {384, 28}, {16127, 65535}, {99999, 65535}});
}

TEST(VoiceConversions, ResonanceLowersTheDampingAndRaisesTheHighestCutoff) {
  // The cutoff asked for is far above what the filter allows, so the result is the limit itself.
  // It rises from 32768 without resonance to 46340 at 127, a factor of the square root of two.
  const auto open = [](int resonance) {
    return ComputeFilter(FilterType::kLowPass, 9999, {.cutoff = 127, .resonance = resonance});
  };
  ExpectRows(
      [&](int resonance) { return open(resonance).damping; },
      {{0, 32768}, {1, 31712}, {16, 19404}, {32, 11490}, {64, 4029}, {96, 1413}, {112, 710}, {126, 37}, {200, 0}});
  ExpectRows([&](int resonance) { return open(resonance).cutoff; }, {{0, 32768},
                                                                     {1, 33122},
                                                                     {16, 37643},
                                                                     {32, 40950},
                                                                     {64, 44369},
                                                                     {96, 45639},
                                                                     {112, 45987},
                                                                     {126, 46322},
                                                                     {127, 46340}});
}

TEST(VoiceConversions, PanLaws) {
  const auto right = [](Side side, int pan) {
    VoiceFrame frame;
    frame.tone = {.pan = pan, .drySend = kUnity};
    return ComputePanAndSends(output_code::kOutputA, side, frame)[1];
  };
  // The steps 63 and 64 share one value, so the middle is two steps wide. A left voice is capped
  // at 32768 by step 90, whereas a centred one has that level in the middle and may go beyond it.
  ExpectRows([&](int at) { return right(Side::kLeft, at); },
             {{0, 0}, {1, 258}, {3, 1032}, {32, 11610}, {63, 22963}, {64, 22963}, {65, 23479}, {90, 32768}});
  ExpectRows([&](int at) { return right(Side::kCentre, at - kCentre); },
             {{1, 368}, {32, 16568}, {63, 32768}, {64, 32768}, {65, 33504}, {127, 46758}});
}

TEST(VoiceCurves, TimesFollowVelocityAndKey) {
  // Full velocity takes 984 ms off the 1141. At time 51 the reduction is larger than the time
  // itself, and the result stops at 0.
  EXPECT_EQ(EnvTimeMs(56, 127, 100, kUnitRatio), 1141 - 984);
  EXPECT_EQ(EnvTimeMs(51, 127, 100, kUnitRatio), 0);
  EXPECT_EQ(EnvTimeMs(127, 0, 0, KeyFollowFactor(0, 100)), 0xFFFF);
  EXPECT_EQ(KeyFollowFactor(72, 100), kUnitRatio / 2);
  EXPECT_EQ(KeyFollowFactor(48, 100), kUnitRatio * 2);
  EXPECT_EQ(KeyFollowFactor(72, 90), 41728u);
}

TEST(VoiceCurves, Gains) {
  ExpectRows(ChipAmplitude, {{0, 0}, {96, 7}, {8192, 32768}});
  // The range 36 to 60 has no fade below and one of 12 keys above, so 35 is silent at once, 66
  // lies half way down and 72 is silent.
  ExpectRows([](int key) { return RangeGain({36, 60, 0, 12}, key); }, {{35, 0}, {36, kUnity}, {66, 8192}, {72, 0}});
  ExpectRows([](int velocity) { return VelocityGain(velocity, 100, 0); }, {{127, kUnity}, {63, kUnity / 2}});
  ExpectRows([](int velocity) { return VelocityGain(velocity, -100, 0); }, {{127, 0}, {63, kUnity / 2}});
}

TEST(VoiceSettings, ParametersBecomeUnits) {
  // A step is 100 / 32 percent, cut towards zero, as 31 gives 96. The bottom step is an exception
  // and reaches the full -200.
  ExpectRows(VelSensPercent, {{-63, -200}, {-33, -103}, {-32, -100}, {-1, -3}, {31, 96}});
  ExpectRows(OutputCode, {{0, 4}, {1, 0}, {4, 3}, {5, 16}, {6, 32}, {11, 19}, {12, 35}, {13, 255}});
  const auto delayAt = [](int tempo) {
    return [tempo](int time) { return ToneDelay{ToneDelay::Mode::kNormal, time}.Milliseconds(tempo); };
  };
  // From 128 on the times are note values and follow the tempo. At 120 a quarter note, 140, takes
  // 500 ms. At 7 it is cut to 8571, and the dotted one is half as much again, 12856.
  ExpectRows(delayAt(120), {{100, 1000}, {120, 3000}, {125, 4000}, {127, 5000}, {128, 20}, {140, 500}, {149, 4000}});
  ExpectRows(delayAt(7), {{140, 8571}, {142, 12856}, {138, 5714}});
}

TEST(Glide, TakesItsTimeForEachOctaveOrForAll) {
  const auto ticksOf = [](CEMPORT glide) {
    int ticks = 0;
    for (; glide.Distance() != 0; ++ticks) glide.Advance();
    return ticks;
  };
  // From pitch 4800 to key 72 is two octaves, so a time for each octave takes about twice the
  // ticks of a time for the whole way.
  EXPECT_NEAR(ticksOf({4800, 72, 60, false}), 277, 1);
  EXPECT_NEAR(ticksOf({4800, 72, 60, true}), 139, 1);
  EXPECT_EQ(ticksOf({4800, 72, 0, false}), 0);
  // The start is 9600 - 6000 = 3600 above the key, but a glide down is held to 2400. One that
  // begins 3600 below, as in the next line, keeps its whole way.
  EXPECT_EQ(CEMPORT(9600, 60, 60, true).Distance(), 2400);
  EXPECT_EQ(CEMPORT(2400, 60, 60, true).Distance(), -3600);
}

TEST(Lfo, WavesHaveTheirShapes) {
  using enum LfoWave;
  using Quarters = std::array<int, 5>;  // At the start and after each quarter of a cycle.
  // After a full cycle the waves are back at their first value, except kBendUp, which runs once
  // and rests at 0. kSteps has only its first step set and so returns to 100.
  const std::pair<LfoWave, Quarters> shapes[] = {
      {kSine, {0, 8192, 0, -8192, 0}},
      {kTriangle, {0, 8192, 0, -8192, 0}},
      {kSawUp, {-8192, -4096, 0, 4096, -8192}},
      {kSquare, {8192, 8192, -8192, -8192, 8192}},
      {kBendUp, {-8191, -6143, -4095, -2047, 0}},
      {kTrapezoid, {0, 8192, 0, -8192, 0}},
      {kSteps, {100, 0, 0, 0, 100}},
  };
  for (const auto& [wave, quarters] : shapes) {
    LfoOscillator lfo;
    lfo.record = {.wave = wave, .syncPeriod = EngineClock::kTicksPerQuarter, .steps = {100}};
    for (int quarter = 0; quarter < std::ssize(quarters); ++quarter) {
      lfo.Advance(0, quarter * EngineClock::kTicksPerQuarter / 4);
      EXPECT_EQ(lfo.Output(), quarters[quarter]) << static_cast<int>(wave) << " at " << quarter;
    }
  }
}

TEST(EngineClock, ClimbsForHalfOfAClockAndThenWaitsForTheNext) {
  EngineClock clock;
  // Two clocks 20 ms apart teach the period. Each is worth 20 ticks, and the climb halts one
  // short, at 19, until the next clock arrives.
  for (const uint32_t now : {20, 40}) {
    clock.Step(now);
    clock.ExternalTick();
  }
  const uint32_t start = clock.Tick();
  ExpectRows(
      [&](int elapsed) {
        clock.Step(40 + elapsed);
        return clock.Tick() - start;
      },
      {{1, 1}, {9, 9}, {10, 19}, {500, 19}});

  // Two clocks in one millisecond.
  clock.ExternalTick();
  clock.ExternalTick();
  clock.Step(540);
  // Both waiting clocks are caught up in one step: 3 * 20 ticks, less the one held back.
  EXPECT_EQ(clock.Tick() - start, 59u);
}

TEST(Service, AClientMayLeaveOrRemoveAnotherDuringTheWalk) {
  struct Client : CSERVClient {
    bool Service() override {
      ++calls;
      if (victim) victim->LeaveServer();
      return stays;
    }
    int calls = 0;
    bool stays = true;
    Client* victim = nullptr;
  };
  CSERVServerBase server;
  std::array<Client, 5> clients;
  // Client 0 removes itself inside its own call, client 1 leaves through its result, and client 2
  // removes the neighbour whose turn comes next. Client 4 must still be reached in both walks, and
  // asking client 3 to leave a second time must do nothing.
  clients[0].victim = &clients[0];
  clients[1].stays = false;
  clients[2].victim = &clients[3];
  for (Client& client : clients) server.Attach(client);
  server.TenMsService();
  server.TenMsService();
  ExpectRows([&](int i) { return clients[i].calls; }, {{0, 1}, {1, 1}, {2, 2}, {3, 0}, {4, 2}});
}

}  // namespace
}  // namespace qvl::voice
