/*
 * Sends system exclusive messages into the engine and checks what they change in parameter memory,
 * what is answered in the rig's list of sent messages and which error words and parameter events
 * appear. The first half covers the address map, with decoding, reading back, the limits of a
 * block and the echo of edits. The second half covers the universal messages and those of the Hb
 * model, whose values are rescaled, refused or spread over several parameters. A final run feeds
 * random and cut messages. Those logs are shared state, so a test clears them before the step that
 * it wants to observe.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/params/hb_catalogue.h"
#include "engine/sysex/block_address.h"
#include "engine/sysex/edit_echo.h"
#include "support/engine_rig.h"
#include "tables/effect_types.h"

namespace qvl::test {
namespace {

class Exchange : public testing::Test, protected EngineRig {
 protected:
  // Splits a number into four groups of seven bits, highest first, the form that addresses and
  // sizes take in a message: 300 becomes 0, 0, 2, 44.
  static MidiBytes Groups(int32_t number) {
    MidiBytes bytes;
    for (const int shift : {21, 14, 7, 0}) bytes.push_back(number >> shift & 0x7F);
    return bytes;
  }
  // Cuts off the ten bytes before the data, six of header and four of address, and the checksum
  // and end byte after it. The message must therefore be at least twelve bytes long.
  static MidiBytes DataOf(const MidiBytes& dt1) { return {dt1.begin() + 10, dt1.end() - 2}; }

  // Answers come out while sound is rendered, so the blocks give them time to leave. Clearing
  // first means that the list holds nothing older than this request.
  void Ask(const MidiBytes& request) {
    sent.clear();
    Send(request);
    RenderBlocks(100);
  }
  ParamBlockRef System() { return memory().SelectSystem48(); }
};

TEST_F(Exchange, BuildsAndAcceptsTheModeMessage) {
  // The checksum brings address and data to a multiple of 128: 1 + 5 = 6, and 128 - 6 = 0x7A. The
  // address 0x200000 is 1 << 21, which gives the groups 1, 0, 0, 0.
  const MidiBytes message = {0xF0, 0x41, 0x10, 0x00, 0x6B, 0x12, 0x01, 0x00, 0x00, 0x00, 0x05, 0x7A, 0xF7};
  const SysExRecord built = sysex::BuildDt1(0x16B, 0x10, 0x200000, MidiBytes{5});
  EXPECT_TRUE(std::ranges::equal(built.bytes(), message));
  Send(message);
  EXPECT_EQ(memory().GetSoundMode(), 5);
  EXPECT_TRUE(words.empty());
}

TEST_F(Exchange, DamageIsReportedWhoeverItWasFor) {
  const auto volume = [](uint8_t device, uint8_t checksum) {
    // The address 2, 0, 0, 5 and the value 9 add up to 16, so 128 - 16 = 0x70 is the right
    // checksum and 0x71 a wrong one.
    return MidiBytes{0xF0, 0x41, device, 0, 0x6B, 0x12, 2, 0, 0, 5, 9, checksum, 0xF7};
  };
  // A wrong checksum raises error 3 even when the message names another device, yet the data is
  // still stored if the device matches. Missing data and a size of three bytes raise error 0,
  // which differs from no error at all.
  const struct {
    const char* what;
    MidiBytes message;
    std::optional<uint8_t> error;
    bool applied;
  } cases[] = {
      {"all devices", volume(0x7F, 0x70), {}, true},
      {"another device", volume(0x11, 0x70), {}, false},
      {"wrong checksum", volume(0x10, 0x71), 3, true},
      {"wrong checksum for another device", volume(0x11, 0x71), 3, false},
      {"no data", Dt1({2, 0, 0, 5}, {}), 0, false},
      {"short request", Rq1({2, 0, 0, 5}, {0, 0, 1}), 0, false},
      {"unknown model", {0xF0, 0x41, 0x10, 0, 0, 0x24, 0x12, 2, 0, 0, 5, 9, 0, 0xF7}, {}, false},
      {"master volume", {0xF0, 0x7F, 0x7F, 4, 1, 0, 9, 0xF7}, {}, true},
      {"master volume, too long", {0xF0, 0x7F, 0x7F, 4, 1, 0, 9, 0, 0xF7}, {}, false},
  };
  for (const auto& [what, message, error, applied] : cases) {
    // Puts back 127, which no row sends, so that a 9 can only come from the message under test.
    // The logs are cleared after this edit to leave out anything it caused.
    EditParam(context(), {&kSystemCommonBlock}, QORC_LEVEL, 127);
    ClearLogs();
    Send(message);
    EXPECT_EQ(System()[QORC_LEVEL], applied ? 9 : 127) << what;
    EXPECT_EQ(words.empty() ? std::nullopt : std::optional(words[0].data1), error) << what;
  }
}

TEST_F(Exchange, AddressesFindTheirBlocks) {
  // Fields left out of a row are zero. The patch common block has 79 bytes, so offset 0x4E is its
  // last one and 0x4F already falls into the gap behind it, where nothing may be found.
  const struct {
    int32_t address;
    const ParamBlock* kind;
    int instance, number, partKind;
  } cases[] = {
      {ParameterAddress(0x10, 0, 0x0A, 0), &kPerformanceMfxBlock, 2},
      {ParameterAddress(0x10, 0, 0x2F, 0), &kPerformancePartBlock, 15},
      {ParameterAddress(0x10, 0, 0x30, 0), nullptr},
      {ParameterAddress(0x11, 0, 0, 0x4E), &kPatchCommonBlock, 0, 0, 1},
      {ParameterAddress(0x11, 0, 0, 0x4F), nullptr},
      {ParameterAddress(0x11, 0, 0x2A, 0x60), nullptr},
      {ParameterAddress(0x11, 0x11, 0x3F, 0x42), &kRhythmToneBlock, 87, 0, 1},
      {ParameterAddress(0x14, 0x71, 0x40, 0), &kRhythmControllerBlock, 0, 15, 1},
      {ParameterAddress(0x1E, 0, 0, 0), &kPatternHeadBlock, 0, 2, 1},
      {ParameterAddress(0x1E, 0x11, 0x10, 0), &kPatternStepBlock, 0, 1},
      {ParameterAddress(0x1F, 0x20, 0x26, 0), &kPatchToneBlock, 3, 1},
      {ParameterAddress(0x1F, 0x40, 0, 0), nullptr},
      {ParameterAddress(0x31, 0, 0, 0), &kPatchCommonBlock, 0, 129},
      {ParameterAddress(0x20, 0x40, 0, 0), nullptr},
  };
  for (const auto& [address, kind, instance, number, partKind] : cases) {
    SCOPED_TRACE(address);
    const auto block = DecodeAddress(address);
    ASSERT_EQ(block.has_value(), kind != nullptr);
    if (!block) continue;
    EXPECT_TRUE(*block->id.kind == *kind);
    EXPECT_EQ(std::tuple(block->id.instance, block->id.number, block->id.partKind),
              std::tuple(instance, number, partKind));
  }
}

TEST_F(Exchange, EveryBlockReadsBackWhatWasStored) {
  int blocks = 0;
  // Each search starts where the block before it ended, so the walk jumps over the gaps in the
  // address space and visits the blocks in ascending order.
  for (auto block = FindBlockFrom(0); block; block = FindBlockFrom(block->end())) {
    ++blocks;
    const AddressArea& area = *block->area;
    if (area.memory != MemoryArea::kUser) {
      EXPECT_EQ(GetBlockAddress(block->id), block->start);
    }
    // The exchange below runs only for the last number of each area, the place where an error in
    // the spacing would have grown largest.
    if (block->id.number != area.firstNumber + area.count - 1) continue;

    const int size = block->id.kind->wireSize;
    const MidiBytes request = Rq1(Groups(block->start), Groups(size));
    sent.clear();
    Send(request);
    ASSERT_EQ(sent.size(), 1u) << block->start;
    MidiBytes data = DataOf(sent[0]);
    ASSERT_EQ(std::ssize(data), size) << block->start;

    // The first byte of every block has a lowest bit that is free to change.
    data.front() ^= 1;
    // Writes the changed bytes and asks again. The comparison covers the whole message, so address
    // and checksum have to be right as well as the data.
    Send(Dt1(Groups(block->start), data));
    sent.clear();
    Send(request);
    EXPECT_EQ(sent, std::vector<MidiBytes>{Dt1(Groups(block->start), data)}) << block->start;
  }
  // Blocks that make up one sound of each kind. The products below count their copies and the
  // total is 17375, so a block added to any sound must be added here too.
  const int patch = 9, rhythmSet = 93, performance = 55, pattern = 17;
  EXPECT_EQ(blocks, 5 + 65 * performance + (18 + 256) * patch + (18 + 32) * rhythmSet + (3 + 128 + 256) * pattern +
                        (2 + 64) + (2 + 32));
}

TEST_F(Exchange, DataStaysInItsBlockAndUserWritesAreSilent) {
  // Only the first 79 of these 300 bytes fit into the common block. The rest must not run on into
  // the effect block, and the whole write gives a single event.
  Send(Dt1({0x11, 0, 0, 0}, MidiBytes(300, 33)));
  EXPECT_EQ(paramEvents, std::vector{(ParamEvent{ParamEventKind::kPatchCommon, 0, 0, 1})});
  EXPECT_EQ(NameOf(memory().SelectPart(kPatchCommonBlock, 1, 0)), "!!!!!!!!!!!!");
  EXPECT_EQ(memory().SelectPart(kPatchMfxBlock, 1, 0)[EMPF_EFX_TYPE], 0);
  ClearLogs();
  Send(Dt1({0x11, 0, 0, 0x50}, {1}));
  Send(Dt1({0x30, 0, 0, 0}, {'A'}));
  EXPECT_TRUE(paramEvents.empty());
}

TEST_F(Exchange, RequestIsAnsweredBlockByBlockAndAThirdIsDropped) {
  // The size counts addresses, including the gap. The second block starts 2 * 128 = 256 further
  // on, which leaves 300 - 256 = 44 bytes for it.
  Ask(Rq1({0x11, 0, 0, 0}, Groups(300)));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(DataOf(sent[0]).size(), 79u);
  EXPECT_EQ(sent[1], Dt1({0x11, 0, 2, 0}, DataOf(sent[1])));
  EXPECT_EQ(DataOf(sent[1]).size(), 44u);

  // Covers the offsets 1 to 5. The tune occupies 0 to 3 and cannot be sent from its middle, so the
  // answer starts at 4.
  Ask(Rq1({2, 0, 0, 1}, Groups(5)));
  EXPECT_EQ(sent, std::vector<MidiBytes>{Dt1({2, 0, 0, 4}, {64, 127})}) << "the master tune's tail is passed over";

  Ask(Rq1({0x68, 0, 0, 0}, {0x7F, 0x7F, 0x7F, 0x7F}));
  EXPECT_TRUE(sent.empty());

  // The first request spans the 55 blocks of a performance and the second adds one, which makes
  // 56. Since the last answer belongs to the second request, the third one found no room.
  Feed(Rq1({0x10, 0, 0, 0}, {0, 0, 0x70, 0}));
  Feed(Rq1({2, 0, 0, 5}, Groups(1)));
  Ask(Rq1({1, 0, 0, 0}, Groups(1)));
  ASSERT_EQ(sent.size(), 56u);
  EXPECT_EQ(sent.back(), Dt1({2, 0, 0, 5}, {127}));
}

TEST_F(Exchange, EchoSendsOnlyWhatHasAnAddress) {
  // The numbers 610 and 611 are the fifth and sixth characters of "INIT PATCH  ", hence offset 4
  // with a space and a P. The device ID and the multi part have no address and send nothing. The
  // tune goes out as four nibbles, 0x0400 for a tuning of 0.
  SendEditEcho(context(), {&kPatchCommonBlock, 0, 0, 1}, 610, 611);
  SendEditEcho(context(), {&kSystemCommonBlock}, QORC_DEVICE_ID, QORC_DEVICE_ID);
  SendEditEcho(context(), {&kMultiPartBlock}, MLTP_LEVEL, MLTP_LEVEL);
  SendEditEcho(context(), {&kSystemCommonBlock}, QORC_TUNE, QORC_TUNE);
  EXPECT_EQ(sent, (std::vector<MidiBytes>{Dt1({0x11, 0, 0, 4}, {' ', 'P'}), Dt1({2, 0, 0, 0}, {0, 4, 0, 0})}));
}

TEST_F(Exchange, ResetsChangeTheModeAndTheSounds) {
  const MidiBytes gm1 = {0xF0, 0x7E, 0x7F, 9, 1, 0xF7};
  // Every row ends in another mode than the one before, so each change is visible. The last row
  // returns to mode 1, on which the refused message after the loop depends.
  const struct {
    MidiBytes message;
    int mode;
    SoundKind melodic, drums;
  } cases[] = {
      {gm1, 2, SoundKind::kHbTone, SoundKind::kHbDrumSet},
      {{0xF0, 0x7E, 0x7F, 9, 2, 0xF7}, 1, SoundKind::kPatch, SoundKind::kRhythmSet},
      {{0xF0, 0x7E, 0x10, 9, 3, 0xF7}, 3, SoundKind::kHbTone, SoundKind::kHbDrumSet},
      {HbDt1({0x40, 0, 0x7F}, {0}), 4, SoundKind::kHbTone, SoundKind::kHbDrumSet},
      {HbDt1({0x40, 0, 0x7F}, {0x7F}), 1, SoundKind::kPatch, SoundKind::kRhythmSet},
  };
  for (const auto& [message, mode, melodic, drums] : cases) {
    EditParam(context(), {&kSystemCommonBlock}, QORC_LEVEL, 1);
    Send(message);
    EXPECT_EQ(memory().GetSoundMode(), mode);
    EXPECT_EQ(parts().GetPartInfo(mode, 15).soundKind(), melodic) << mode;
    EXPECT_EQ(parts().GetPartInfo(mode, 9).soundKind(), drums) << mode;
    // The resets that lead to the other modes restore the level to 127, while a change to mode 1
    // keeps the 1 set above.
    EXPECT_EQ(System()[QORC_LEVEL], mode == 1 ? 1 : 127) << mode;
  }
  // With its receive switch off, the message that worked in the first row must leave the mode at
  // 1.
  EditParam(context(), {&kSystemCommonBlock}, QORC_RX_GM1_ON, 0);
  Send(gm1);
  EXPECT_EQ(memory().GetSoundMode(), 1);
}

TEST_F(Exchange, MasterTuning) {
  // Fine tuning maps 14 bits around 0x2000 to tenths of a cent: 8191 * 1000 / 8192 is cut to 999.
  // The key shift is the MSB less 64. 0x59 would be 25 and 0x27 would be -25, and both are ignored
  // instead of limited, so these rows must still show the value of the row before them.
  const struct {
    uint8_t kind, lsb, msb;
    int param, value;
  } cases[] = {
      {3, 0, 0, QORC_TUNE, -1000},       {3, 0x7F, 0x7F, QORC_TUNE, 999},   {3, 0, 0x40, QORC_TUNE, 0},
      {4, 0, 0x28, QORC_KEY_SHIFT, -24}, {4, 0, 0x59, QORC_KEY_SHIFT, -24}, {4, 0, 0x58, QORC_KEY_SHIFT, 24},
      {4, 0, 0x27, QORC_KEY_SHIFT, 24},
  };
  for (const auto [kind, lsb, msb, param, value] : cases) {
    Send({0xF0, 0x7F, 0x7F, 4, kind, lsb, msb, 0xF7});
    EXPECT_EQ(System()[param], value) << +kind << " " << +msb;
  }
}

TEST_F(Exchange, IdentityReplyCarriesTheOwnDeviceId) {
  Ask({0xF0, 0x7E, 0x7F, 6, 1, 0xF7});
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 15u);
  EXPECT_EQ(MidiBytes(sent[0].begin(), sent[0].begin() + 6), (MidiBytes{0xF0, 0x7E, 0x10, 6, 2, 0x41}));
}

TEST_F(Exchange, ChannelSettingsReachThePartsOfTheirChannels) {
  SetSoundMode(sound_mode::kGm2);
  const auto live = [&](int part, int param) { return parts().GetPartInfo(1, part).Get(param); };
  // The three mask bytes name the channels from the top down. In 0x7E the lowest bit, channel 15,
  // is clear and the next, channel 16, is set. The final 1 is channel 1. C# then gets 74 - 64 =
  // 10.
  Send({0xF0, 0x7E, 0x7F, 8, 8, 0x7E, 0, 1, 64, 74, 0xF7});
  EXPECT_EQ(live(0, HBP_TUNE_CS), 10);
  EXPECT_EQ(live(14, HBP_TUNE_CS), 0);
  EXPECT_EQ(live(15, HBP_TUNE_CS), 10);

  // Pairs of destination and value: 76 - 64 = 12 is taken, 89 would be 25 and is refused, and the
  // 4 at the end has no value. Channel 0x12 in the next message does not exist and must not wrap
  // round to 2, where it would clear the 12.
  Send({0xF0, 0x7F, 0x7F, 9, 1, 2, 0, 76, 0, 89, 3, 100, 4, 0xF7});
  Send({0xF0, 0x7F, 0x7F, 9, 1, 0x12, 0, 64, 0xF7});
  EXPECT_EQ(live(2, HBP_PRESSURE_PITCH), 12);
  EXPECT_EQ(live(2, HBP_PRESSURE_LFO1_PITCH), 100);

  Send({0xF0, 0x7F, 0x7F, 9, 3, 2, 4, 1, 0, 0xF7});
  // Controller 40 cannot be assigned, so neither its number nor its value may replace those of
  // controller 4.
  Send({0xF0, 0x7F, 0x7F, 9, 3, 2, 40, 1, 64, 0xF7});
  EXPECT_EQ(live(2, HBP_CC1_NUMBER), 4);
  EXPECT_EQ(live(2, HBP_CC1_CUTOFF), -64);

  Send({0xF0, 0x7F, 0x7F, 0x0A, 1, 9, 38, 7, 32, 10, 0, 0xF7});
  const HbPartSlot& map = *parts().GetPartInfo(1, 9).GetPartDrumSet();
  EXPECT_EQ(map.Get(HBD_KEY_LEVEL, 38), 63);
  EXPECT_EQ(map.Get(HBD_KEY_PAN, 38), 1);
}

TEST_F(Exchange, HbMacrosFillWhatTheMessageLeavesAndReachThePerformance) {
  SetSoundMode(sound_mode::kHb);
  const auto values = [&](int first, int count) {
    std::vector<int> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) result.push_back(memory().SelectPart(kHbSystemBlock, 4, 0)[first + i]);
    return result;
  };
  // The 1 selects a macro, which fills the whole reverb, and the 5 then lands on the character
  // behind it. The order matters, as the macro would otherwise overwrite the single value.
  Send(HbDt1({0x40, 1, 0x30}, {1, 5}));
  EXPECT_EQ(values(HBS_REV_CHARACTER, 6), (std::vector{5, 4, 64, 56, 0, 0}));
  const int reverbTime = SystemTypedRun(EffectFamily::kReverb, kHbReverbType).first + 3;
  EXPECT_EQ(memory().Select(kPerformanceReverbBlock)[reverbTime], 56);

  // Parameter 0 picks the macro and parameter 1 then sets the time to 100 over the macro's own
  // value. The 0 at the end lacks a value and is dropped.
  Send({0xF0, 0x7F, 0x7F, 4, 5, 1, 1, 1, 1, 1, 0, 4, 1, 100, 0, 0xF7});
  EXPECT_EQ(values(HBS_REV_MACRO, 5), (std::vector{4, 4, 0, 64, 100}));
  Send({0xF0, 0x7F, 0x7F, 4, 5, 1, 1, 1, 1, 2, 0, 5, 2, 44, 0xF7});
  EXPECT_EQ(values(HBS_CHO_PRE_LPF, 7), (std::vector{0, 64, 112, 127, 1, 44, 0}));
}

TEST_F(Exchange, HbHeadPartsAndDrumMaps) {
  SetSoundMode(sound_mode::kHb);
  Send(HbDt1({0x40, 0, 5}, {52}));
  // 20 - 64 = -44 lies outside the range, so the -12 from 52 has to remain.
  Send(HbDt1({0x40, 0, 5}, {20}));
  EXPECT_EQ(System()[QORC_KEY_SHIFT], -12);

  // The low digit of the middle byte is not the part index: 0 leads to part 9, 1 to part 0 and 2
  // to part 1. A pan of 0 means random, which the stored performance keeps as 64.
  Send(HbDt1({0x40, 0x10, 0x19}, {77}));
  Send(HbDt1({0x40, 0x11, 0x1C}, {0}));
  Send(HbDt1({0x40, 0x21, 0x10}, {76}));
  Send(HbDt1({0x40, 0x12, 0}, {8, 0}));
  EXPECT_EQ(memory().Select(kPerformancePartBlock, 9)[PRFP_LEVEL], 77);
  EXPECT_EQ(memory().Select(kPerformancePartBlock, 0)[PRFP_PAN], 64);
  EXPECT_EQ(parts().GetPartInfo(4, 0).Get(HBP_PAN), 0) << "random";
  EXPECT_EQ(memory().Select(kPerformancePartBlock, 0)[PRFP_BEND_RANGE], 12);
  EXPECT_EQ(parts().GetPartInfo(4, 1).GetPartHbTone(), 1);

  const HbPartSlot& map = memory().GetHbPartSlot(4, 1);
  // A copy, unlike the reference above, so that it holds the neighbouring map as it was before the
  // oversized write of 400 bytes.
  const HbPartSlot nextMap = memory().GetHbPartSlot(4, 2);
  Send(HbDt1({0x41, 2, 36}, {11}));
  Send(HbDt1({0x41, 9, 36}, {1, 2}));
  Send(HbDt1({0x41, 10, 10}, MidiBytes(400, 'x')));
  EXPECT_EQ(map.Get(HBD_KEY_LEVEL, 36), 11);
  EXPECT_EQ(map.Get(HBD_KEY_RX_NOTE_OFF, 36), 1);
  EXPECT_EQ(map.Get(HBD_KEY_RX_NOTE_OFF, 37), 0);
  EXPECT_EQ(map.Get(HBD_KEY_RX_NOTE_ON, 36), 1);
  EXPECT_EQ(map.Get(HBD_NAME12, 0), 'x');
  EXPECT_TRUE(std::equal(nextMap.data(), nextMap.data() + HbPartSlot::kSize, memory().GetHbPartSlot(4, 2).data()));
}

TEST_F(Exchange, RandomAndTruncatedMessagesDoNoHarm) {
  const MidiBytes heads[] = {
      {0xF0, 0x41, 0x7F, 0, 0x6B, 0x12, 1, 0, 0},
      {0xF0, 0x41, 0x7F, 0, 0x6B, 0x12, 2, 0},
      {0xF0, 0x41, 0x7F, 0, 0x6B, 0x12, 0x10, 0},
      {0xF0, 0x41, 0x7F, 0, 0x6B, 0x12, 0x11, 0},
      {0xF0, 0x41, 0x7F, 0, 0x6B, 0x12, 0x1F, 0},
      {0xF0, 0x41, 0x7F, 0, 0x6B, 0x11},
      {0xF0, 0x41, 0x7F, 0x42, 0x12, 0x40},
      {0xF0, 0x41, 0x7F, 0x42, 0x12, 0x41},
      {0xF0, 0x7E, 0x7F, 8, 8},
      {0xF0, 0x7E, 0x7F, 9},
      {0xF0, 0x7F, 0x7F, 4, 5, 1, 1, 1, 1},
      {0xF0, 0x7F, 0x7F, 9},
      {0xF0, 0x7F, 0x7F, 0x0A, 1},
      {0xB0},
      {0xB9},
      {0xC0},
      {0xC9},
      {0x90},
      {0x99},
      {0xA1},
      {0xE0},
  };
  // The effects take the changes together at the end: one by one, they would need minutes of sound.
  TaskScheduler& scheduler = engine->domain().kernel().scheduler;
  scheduler.SetLockMask(TaskBit(Task::kEffect));
  std::mt19937 random(1);
  for (int i = 0; i < 6000; ++i) {
    MidiBytes message = heads[random() % std::size(heads)];
    // One message in eight is cut inside its head, possibly down to nothing. Random bytes still
    // follow, so they may continue whatever came before.
    if (random() % 8 == 0) message.resize(random() % message.size());
    // Half of the messages use small values only, below a power of two from 1 to 64, because
    // evenly spread bytes would rarely hit narrow ranges and valid addresses. No byte reaches
    // 0x80, so it takes the next head to end a message.
    const unsigned largest = random() % 2 ? 128 : 1u << random() % 7;
    const unsigned longest = random() % 2 ? 12 : 120;
    for (int length = random() % longest; length > 0; --length) message.push_back(random() % largest);
    Feed(message);
    if (i % 10 == 0) RenderBlocks(1);
  }
  // While the mask is set, the rest of the backlog goes through quickly too.
  Settle();
  // Lets the effects run again before the last wait, so that the changes held back are worked off
  // within the test.
  scheduler.SetLockMask(0);
  Settle();
}

}  // namespace
}  // namespace qvl::test
