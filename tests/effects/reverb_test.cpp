/*
 * Tests the reverbs by their tails and echoes, and by what happens while a type or character
 * changes. Most tests build an EffectRig, let it settle and run noise or an impulse through the
 * reverb unit alone. The character test goes through the full mixer instead, because muting
 * happens there, and hooks onWait to record each block of the change. LoneTank holds a bare tank
 * program, so that a fast and a plain one can be given the same writes and input and be compared
 * bit for bit.
 */
#include <gtest/gtest.h>

#include <random>

#include "effects/rig.h"
#include "effects/system/mix_program.h"
#include "effects/system/reverb/tank.h"
#include "tables/param_table.h"

namespace qvl::test {
namespace {

constexpr auto kReverb = EffectFamily::kReverb;

struct ReverbType {
  int type, time;
};
// The order matters: the delay character test picks entries 0 and 4.
constexpr ReverbType kTypes[] = {{EMREV_TYPE_REV, EMREV_REV_TIME},
                                 {EMREV_TYPE_BRRM, EMREV_BRRM_TM},
                                 {EMREV_TYPE_BRHL, EMREV_BRHL_TM},
                                 {EMREV_TYPE_PLATE, EMREV_PLATE_TM},
                                 {EMREV_TYPE_GM2REV, EMREV_GM2REV_TIME}};

StereoSignal Tail(EffectRig& rig, double seconds) {
  rig.Settle();
  Signal burst = Noise(0.25, 0.05);
  // The resize pads with zeros, so `seconds` is the length of the whole run including the 0.05 s
  // burst.
  burst.resize(Silence(seconds).size());
  return rig.Run(burst);
}

// How far the tail falls in one second, in dB.
double Fall(const Signal& tail) { return Decibels(Rms(Between(tail, 0.3, 0.8)) / Rms(Between(tail, 1.3, 1.8))); }

TEST(Reverb, ALongerTimeDecaysMoreSlowlyAndEveryTailDies) {
  for (const auto& [type, time] : kTypes) {
    // Starts high enough for the first value to pass. After that each longer time must fall at
    // least 1 dB less per second than the one before.
    double lastFall = 1000;
    for (int value : {40, 80, 127}) {
      EffectRig rig(kReverb, type, {{time, value}});
      const StereoSignal tail = Tail(rig, 2);
      EXPECT_GT(Rms(Between(tail.left, 0, 0.4)), 0.003) << type;
      EXPECT_GT(MaxDifference(tail.left, tail.right), 0.01) << type;
      EXPECT_LT(Fall(tail.left), lastFall - 1) << type << " at " << value;
      lastFall = Fall(tail.left);
      if (value == 127) {
        // The run goes on from the same tail, and the last of 40 further seconds must peak below a
        // hundredth of it. Only the longest time is tried, as the hardest case.
        EXPECT_LT(Peak(Between(rig.Run(Silence(40)).left, 39, 40)), Peak(tail.left) / 100) << type;
      }
    }
  }
}

TEST(Reverb, EveryParameterIsHeardAndNoEndOfItsRangeRunsAway) {
  for (const auto& [type, time] : kTypes) {
    const TypedParamRun run = SoundTypedRun(kReverb, type);
    for (int param = run.first; param <= run.Last(); ++param) {
      std::vector<Signal> tails;
      for (int value : {SoundParamTable.TypedDesc(param).minimum, SoundParamTable.TypedDesc(param).maximum}) {
        EffectRig rig(kReverb, type);
        // Feedback belongs to the delay characters, and a damping frequency needs some damping.
        if (param == EMREV_REV_FB || param == EMREV_GM2REV_FB) rig.Set(run.first, 6);
        // Comes before the tested value is set, so that a damping parameter under test overrides
        // the 20 given here.
        if (run.count == 10) rig.Set({{time + 6, 20}, {time + 8, 20}});
        rig.Set(param, value);
        tails.push_back(Tail(rig, 1.5).left);
        // Feedback that grew would push the peak up to this bound within the 1.5 s.
        EXPECT_LT(Peak(tails.back()), 0.95) << param;
      }
      EXPECT_GT(MaxDifference(tails[0], tails[1]), 1e-3) << param;
    }
  }
}

TEST(Reverb, HallAnswersAfterItsPreDelayAndItsDiffuserGaps) {
  EffectRig rig(kReverb, EMREV_TYPE_BRHL, {{EMREV_BRHL_DLY, 100}, {EMREV_BRHL_SIZE, 7}, {EMREV_BRHL_DNSTY, 127}});
  rig.Settle();
  const StereoSignal out = rig.Run(Impulse(0.5, 0.1));
  constexpr int kPreDelay = 2205 + 3;
  // Integer division, so the left gap is 33867 / 4096 = 8, plus 1, and the onset is 2208 + 9 =
  // 2217. On the right it is 26341 / 4096 = 6, plus 1, giving 2215.
  EXPECT_EQ(Onset(out.left), kPreDelay + 9 * 3763 / 4096 + 1);
  EXPECT_EQ(Onset(out.right), kPreDelay + 7 * 3763 / 4096 + 1);
}

TEST(Reverb, DelayCharactersEchoAndPan) {
  for (const auto& [type, time] : {kTypes[0], kTypes[4]}) {
    EffectRig rig(kReverb, type, {{time, 64}, {SoundTypedRun(kReverb, type).first, 7}});
    rig.Settle();
    const StereoSignal out = rig.Run(Impulse(0.5, 0.5));
    // The left echo is due after 7168 / 32000 = 0.224 s and the right one after half of that,
    // 0.112 s. Both fit in the half second that is run.
    EXPECT_NEAR(Onset(out.left) / kEngineRate, 64 * 112 / 32000.0, 0.002);
    EXPECT_NEAR(Onset(out.right) / kEngineRate, 64 * 56 / 32000.0, 0.002);
  }
}

TEST(Reverb, ANewTypeStartsFromSilence) {
  EffectRig rig(kReverb, EMREV_TYPE_BRHL);
  for (const auto& [type, time] : kTypes) {
    rig.Run(Noise(0.5, 1));
    // The longest time is set so that anything left over from the noise would still ring during
    // the second of silence.
    rig.SetType(type, {{time, 127}});
    EXPECT_LT(Peak(rig.Run(Silence(1)).left), 1e-9) << type;
  }
}

// The reverb's lines would play what the old character left in them through the new one's taps.
TEST(Reverb, ACharacterChangedWhileItSoundsIsMutedDrainedOnTheNeutralRowAndThenWritten) {
  EffectRig rig(kReverb, EMREV_TYPE_REV, {{EMREV_REV_TYPE, 3}});
  // The character writes coefficients and taps.
  const auto coefs = [&] {
    const fx::DspProgram& program = rig.rack().dsp().slot(fx::EffectUnit::kReverb).program();
    const fx::DspBlockDesc& block = fx::BlockOf(fx::EffectUnit::kReverb);
    std::vector<int> words;
    for (int index = block.coefs.base; index < block.coefs.base + block.coefs.count; ++index) {
      // Indices that the running program doesn't have are skipped, as there is no word to read for
      // them.
      if (program.HasCoef(index)) words.push_back(rig.word(index));
    }
    for (int index = block.addresses.base; index < block.addresses.base + block.addresses.count; ++index) {
      if (program.HasAddress(index)) words.push_back(program.address(index));
    }
    return words;
  };
  struct Block {
    std::vector<int> coefs;
    double peak;
  };
  std::vector<Block> waited;
  // Set after the rig is built, so that only the waits of the character change are recorded. Each
  // entry holds the words as they stand just after its block was rendered.
  rig.onWait = [&](const StereoSignal& out) { waited.push_back({coefs(), Peak(out.left)}); };

  // Fills the lines first, since with nothing sounding the mute and the drain couldn't be told
  // from plain silence.
  EXPECT_GT(Peak(rig.Mix(fx::kReverbBus, Noise(0.5, 0.5)).left), 0.01);
  const std::vector<int> old = coefs();
  rig.Set(EMREV_REV_TYPE, 5);
  const std::vector<int> fresh = coefs();
  // If both characters gave the same words, the search for the first changed block would prove
  // nothing.
  ASSERT_NE(fresh, old);

  // As long as the mixer's switch takes to close, the old row still plays, ever more quietly.
  const auto neutral = std::ranges::find_if(waited, [&](const Block& block) { return block.coefs != old; });
  // At 44.1 kHz and 32 samples a block, for example, 11 ms is 15.2 blocks, which is why the counts
  // are allowed to be one off.
  const auto blocksOf = [](double milliseconds) { return milliseconds * kEngineRate / 1000 / fx::kBlockSize; };
  EXPECT_NEAR(neutral - waited.begin(), blocksOf(11), 1);
  // Must come before `neutral` is dereferenced. It also stops the test when no wait was recorded,
  // where front() would be undefined.
  ASSERT_NE(neutral, waited.end());
  EXPECT_GT(waited.front().peak, 1e-3);
  // Then the lines drain through a row that is neither, muted, for 120 ms.
  EXPECT_NE(neutral->coefs, fresh);
  EXPECT_NEAR(waited.end() - neutral, blocksOf(120), 1);
  // The neutral row must hold unchanged to the last wait, so the new words are written only after
  // the drain.
  for (auto block = neutral; block != waited.end(); ++block) {
    EXPECT_EQ(block->coefs, neutral->coefs);
    EXPECT_LT(block->peak, 1e-6);
  }
  // The new row starts on empty lines, and is heard.
  EXPECT_LT(Peak(rig.Mix(fx::kReverbBus, Silence(0.2)).left), 1e-6);
  EXPECT_GT(Peak(rig.Mix(fx::kReverbBus, Noise(0.5, 0.5)).left), 0.01);
}

// One tank reverb program with its own memory.
struct LoneTank {
  // The program is built from a reference to `memory`, so `memory` has to stay declared above
  // `program`, which also makes it outlive the program.
  LoneTank(fx::ReverbProgramId id, bool plain)
      : program(fx::reverb::MakeTank(*std::pmr::new_delete_resource(), {memory, kBlock}, id, plain)) {}

  void Run() {
    memory.StartBlock();
    program->Process(io);
    memory.FinishBlock();
  }

  static constexpr const fx::DspBlockDesc& kBlock = fx::BlockOf(fx::EffectUnit::kReverb);
  fx::DspMemory memory;
  fx::SlotBuffers io;
  std::unique_ptr<fx::DspProgram> program;
};

TEST(ReverbPaths, TheFastTanksMatchThePlainOnesBitForBit) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "This processor runs only the plain reverbs.";
  using fx::reverb::kPreDelayLine;
  constexpr int kLastAddress = LoneTank::kBlock.addresses.origin + LoneTank::kBlock.addresses.count - 1;
  for (const fx::ReverbProgramId id : {fx::kRoomId, fx::kHallId, fx::kPlateId}) {
    // Seeded by the id, so a failure repeats with the same writes and samples.
    std::mt19937 random(id);
    const auto below = [&](uint32_t limit) { return static_cast<int>(random() % limit); };
    const auto sample = [&] { return AwkwardSample(random, 1e-4); };

    LoneTank plain(id, true), fast(id, false);
    // Writes must go through here: one that reached a single tank would make the two differ for no
    // fault of the fast path.
    const auto both = [&](auto write) {
      write(*plain.program);
      write(*fast.program);
    };
    // Room and hall share the hall's map, while the plate has its own.
    const int gateOn = (id == fx::kPlateId ? fx::reverb::plate::kMap : fx::reverb::hall::kMap).gateOn;
    both([&](fx::DspProgram& program) { program.SetCoef(gateOn, 0x4000); });
    for (int block = 0; block < 1200; ++block) {
      // Now and then new gains, or taps moved to anywhere, to just behind a line's write address, or to where their
      // reads through the next block wrap round the ring.
      if (block % 100 == 99) {
        const int index = LoneTank::kBlock.coefs.origin + below(LoneTank::kBlock.coefs.count);
        // From -16384 to 16384, which is half of full scale either way when 32768 stands for 1.
        const int word = below(32769) - 16384;
        both([&](fx::DspProgram& program) { program.SetCoef(index, word); });
      } else if (block % 100 == 50) {
        // Starts one past the pre-delay line's own address, which is therefore left where it is,
        // and reaches up to the block's last address.
        const int tap = kPreDelayLine + 1 + below(kLastAddress - kPreDelayLine);
        const int line = kPreDelayLine + below(16);
        // Reading the plain tank is enough, as both have had the same address writes.
        const int writes = plain.program->address(line);
        // The ring moves by a block each block, from 0.
        const int wraps = fx::kBlockSize * block + fx::kBlockSize / 2;
        // Each choice has a chance of one third. The second lies 0 to 33 samples behind the write
        // address when a block is 32 samples. The third is 32 * block + 16, so 1616 in block 50.
        const int address = below(3) == 0   ? below(fx::DspMemory::kDelayWords)
                            : below(2) == 0 ? writes - below(fx::kBlockSize + 2)
                                            : wraps;
        both([&](fx::DspProgram& program) {
          // The second choice can drop below zero, and the mask folds it back into the ring.
          program.SetAddress(tap, static_cast<int>(address & fx::DspMemory::kDelayMask));
        });
      }
      for (double& x : plain.io.in[0]) x = sample();
      // The second channel is copied along with the first, so the inputs match even though only
      // the first is filled.
      fast.io.in = plain.io.in;
      plain.Run();
      fast.Run();
      ASSERT_TRUE(SameBits(plain.io, fast.io)) << "program " << id << ", block " << block;
    }
  }
}

}  // namespace
}  // namespace qvl::test
