#include "plugin/block_player.h"

#include <gtest/gtest.h>

#include "support/recording_engine.h"

namespace qvl::test {
namespace {

using Texts = std::vector<std::string>;

class BlockPlayer : public testing::Test {
 protected:
  BlockPlayer() {
    player.setHostRate(44100);
    player.setEngine(&engine);
  }

  void Push(int offset, int status, int data1, int data2 = 0) {
    player.push({offset, ChannelMessage(status, data1, data2)});
  }
  void Play(int frames, std::optional<double> tempo = 120) {
    std::vector<float> left(frames), right(frames);
    float* const outputs[] = {left.data(), right.data()};
    player.process(outputs, frames, tempo);
    EXPECT_EQ(right, std::vector(frames, 1.0f));
  }

  RecordingEngine engine;
  CBlockPlayer player;
};

TEST_F(BlockPlayer, DeliversEventsInQueueOrderAtOffsetsThatNeverRunBackwards) {
  Push(-5, 0x93, 50, 1);
  Push(10, 0x80, 60, 64);
  Push(10, 0x90, 60, 100);
  Push(20, 0xB0, 7, 0xFF);
  Push(5, 0xE0, 0, 0);
  Push(30, 0xC0, 3);
  Push(30, 0xF8, 0);
  Push(40, 0xA0, 60, 2);
  Push(63, 0x80, 61, 0);
  Push(63, 0x90, 61, 9);
  Push(1, 0xD0, 4);
  Play(64);
  Push(0, 0xE0, 127, 127);
  Play(64);
  EXPECT_EQ(engine.messages,
            (Texts{"0: on 50 1", "10: off 60 64", "11: on 60 100", "20: cc 7 127", "20: bend -8192", "40: poly 60 2",
                   "63: off 61 0", "64: on 61 9", "64: pressure 4", "64: bend 8191"}));
}

TEST_F(BlockPlayer, ClockDoesNotDriftAndRestartsAtTheFirstNote) {
  for (int block = 0; block < 441; ++block) Play(100);
  ASSERT_EQ(engine.ticks.size(), 48u);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(engine.ticks[i], static_cast<int>(i * 918.75));

  engine.ticks.clear();
  Push(100, 0x90, 60, 100);
  Push(500, 0x90, 64, 100);
  Play(2000);
  EXPECT_EQ(engine.ticks, (std::vector{44100, 44200, 44200 + 918, 44200 + 1837}));
}

TEST_F(BlockPlayer, SurvivesAnyTempo) {
  Play(10, 133.35);
  Play(10, std::nullopt);
  Play(10, 133.35);
  for (const double tempo : {0.04, -60.0, std::nan("")}) Play(10, tempo);
  Play(1000, 1e300);
  EXPECT_EQ(engine.tempos, (std::vector{1334, 1200, INT32_MAX}));
}

// A note-off and a note-on on a block's last frame carry the note-on into the next block, with all behind it. More than
// a block's reserve waits, in order, and nothing is dropped, whether it waits in the ring or on the other threads'
// side, from where the blocks themselves take it.
TEST_F(BlockPlayer, HoldsABatchBackAndLetsWhatExceedsABlocksReserveWaitInOrder) {
  constexpr int kKeys = 100, kRounds = 1500;  // 150,000 events: the ring and a block hold 65,196.
  {
    const CBlockPlayer::Batch batch(player);
    Push(63, 0x80, 1, 64);
    Push(63, 0x90, 1, 100);
    for (int round = 0; round < kRounds; ++round) {
      for (int key = 0; key < kKeys; ++key) Push(0, 0xA0, key, round % 128);
    }
    Play(64);
    EXPECT_TRUE(engine.messages.empty()) << "a batch that is still open";
  }
  for (int block = 0; block < 8; ++block) Play(64);
  ASSERT_EQ(engine.messages.size(), 2u + kKeys * kRounds);
  EXPECT_EQ(engine.messages[0], "127: off 1 64");  // In the block after the batch.
  EXPECT_EQ(engine.messages[1], "128: on 1 100");
  for (int round = 0; round < kRounds; round += 499) {
    for (int key = 0; key < kKeys; key += 33) {
      const std::string& text = engine.messages[2 + round * kKeys + key];
      EXPECT_EQ(text.substr(text.find(':')), GT::FormatString(": poly %d %d", key, round % 128)) << round << " " << key;
    }
  }
}

// Versions wrap. After 2^31 writes of a parameter from the editor or a controller, with no host value between, the
// host's slot lies half the versions behind the state, and a host value still reaches the engine.
TEST_F(BlockPlayer, AHostValueReachesTheEngineHalfTheVersionsAfterTheLastOne) {
  constexpr int32_t kAddress = 0x00400005;
  player.setParameters({kAddress}, (1u << 31) - 2);
  for (const int32_t value : {1, 2, 3, 4}) player.write(0, value);
  Play(64);
  ASSERT_EQ(engine.parameters[kAddress], 4);
  player.writeFromHost(0, 42);
  Play(64);
  EXPECT_EQ(player.value(0), 42);
  EXPECT_EQ(engine.parameters[kAddress], 42);
}

}  // namespace
}  // namespace qvl::test
