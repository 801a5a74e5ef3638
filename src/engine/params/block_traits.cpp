/*
 * Holds one row for each kind of block that can be edited: the event it posts, the layout of that
 * event, and the rules that turn written parameters into flags. ParamBlockEdit fetches its row
 * through TraitsOf when it is opened. NoteWritten then reads the change and range rules,
 * OrderRanges the range rules, and Event the layout. A flag has meaning only within its own block,
 * so different rows reuse the same bits.
 */
#include "engine/params/block_traits.h"

#include <algorithm>
#include <cassert>

#include "tables/block_catalogue.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

// The bank rows count only for data that is put, since such data may hold a bank without its
// program. When a select is set one parameter at a time, the program number, which comes last,
// raises the flag.
constexpr ChangeRule kSoundModeChanges[] = {
    {QORTP_SND_MODE, QORTP_SND_MODE, sound_mode_change::kMode},
    {QORTP_PERF_BANK_MSB, QORTP_PERF_BANK_LSB, sound_mode_change::kPerformanceSelect, true},
    {QORTP_PERF_PROGRAM, QORTP_PERF_PROGRAM, sound_mode_change::kPerformanceSelect},
    {QORTP_PART1_BANK_MSB, QORTP_PART1_BANK_LSB, sound_mode_change::kFirstSound, true},
    {QORTP_PART1_PROGRAM, QORTP_PART1_PROGRAM, sound_mode_change::kFirstSound},
    {QORTP_PART2_BANK_MSB, QORTP_PART2_BANK_LSB, sound_mode_change::kSecondSound, true},
    {QORTP_PART2_PROGRAM, QORTP_PART2_PROGRAM, sound_mode_change::kSecondSound},
    {QORTP_GROUP_SOURCE, QORTP_GROUP_NUMBER, sound_mode_change::kRhythmGroup},
    {QORTP_ARP_SOURCE, QORTP_ARP_NUMBER, sound_mode_change::kArpeggio},
    {QORTP_PATTERN_SOURCE, QORTP_PATTERN_NUMBER, sound_mode_change::kRhythmPattern},
    {QORTP_CHORD_SOURCE, QORTP_CHORD_NUMBER, sound_mode_change::kChordForm},
};

// None of these rows answers to SetParam. An edit that sets such a parameter and wants the event
// to report it has to call RaiseFlags.
constexpr ChangeRule kSlotChanges[] = {
    {PRFK_ARP_SOURCE, PRFK_ARP_NUMBER, slot_change::kArpeggio, true},
    {PRFK_GROUP_SOURCE, PRFK_GROUP_NUMBER, slot_change::kRhythmGroup, true},
    {PRFK_CHORD_SOURCE, PRFK_CHORD_NUMBER, slot_change::kChordForm, true},
};

// Fits a block whose bank MSB, bank LSB and program number follow one another. The argument is the
// number of the MSB.
template <int kBankMsb>
constexpr ChangeRule kSelectChanges[] = {
    {kBankMsb, kBankMsb + 1, part_change::kSelect | part_change::kLoad, true},
    {kBankMsb + 2, kBankMsb + 2, part_change::kSelect | part_change::kLoad},
};

// The distance between two switches serves as the stride because the range fields repeat at the
// same distance. The third lower end is thus two strides after the first, and its upper end is the
// parameter after it. The two rules need separate bits, or a write to one would decide which end
// wins in the other.
constexpr RangeRule kTmtRanges[] = {
    {EMPX_TMT1_KRANGE_LO, EMPX_TMT2_SW - EMPX_TMT1_SW, 4, 0x01, 0x02},
    {EMPX_TMT1_VRANGE_LO, EMPX_TMT2_SW - EMPX_TMT1_SW, 4, 0x04, 0x08},
};
constexpr RangeRule kWaveRanges[] = {{EMRT_WMT1_VRANGE_LO, EMRT_WMT2_SW - EMRT_WMT1_SW, 4, 0x01, 0x02}};

using Event = ParamEventKind;
using enum EventLayout;

// Rows are found by their block, so their order is free, but a block should appear once, as the
// first match is taken. Where the rules are left out the spans are empty, and the flags stay 0
// unless the caller raises some.
constexpr BlockTraits kTraits[] = {
    {kSoundModeBlock, Event::kSoundMode, kSystem, kSoundModeChanges},
    {kSystemCommonBlock, Event::kSystemCommon, kSystem},
    {kSystemMasteringBlock, Event::kSystemMastering, kSystem},
    {kSystemInsertBlock, Event::kSystemInsert, kSystem},
    {kSystemScaleBlock, Event::kSystemChannel, kSystem},
    {kSystemControllerBlock, Event::kSystemController, kSystem},

    {kPerformanceCommonBlock, Event::kPerformanceCommon, kSystem},
    {kPerformanceMfxBlock, Event::kPerformanceMfx, kSystem},
    {kPerformanceChorusBlock, Event::kPerformanceChorus, kSystem},
    {kPerformanceReverbBlock, Event::kPerformanceReverb, kSystem},
    {kPerformancePartMidiBlock, Event::kPerformancePartMidi, kSystem},
    {kPerformancePartBlock, Event::kPerformancePart, kPart, kSelectChanges<PRFP_BANK_MSB>},
    {kPerformancePartExtraBlock, Event::kPerformancePartExtra, kSystem},
    {kPerformanceControllerBlock, Event::kPerformanceController, kSystem, kSlotChanges},

    {kMultiCommonBlock, Event::kMultiCommon, kSystem},
    {kMultiMfxBlock, Event::kMultiMfx, kSystem},
    {kMultiChorusBlock, Event::kMultiChorus, kSystem},
    {kMultiReverbBlock, Event::kMultiReverb, kSystem},
    {kMultiPartMidiBlock, Event::kMultiPartMidi, kSystem},
    {kMultiPartBlock, Event::kMultiPart, kPart, kSelectChanges<MLTP_BANK_MSB>},

    {kSetupHeadBlock, Event::kSetupHead, kSystem},
    {kSetupPartABlock, Event::kSetupPartA, kSetupEntry},
    {kSetupPartBBlock, Event::kSetupPartB, kSetupEntry},
    {kSetupEffectsBlock, Event::kSetupEffects, kSystem},
    {kSetupPairBlock, Event::kSetupPair, kSetupEntry},
    {kSetupTailBlock, Event::kSetupTail, kSetupEntry},
    {kSetupSoundBlock, Event::kSetupSound, kPart, kSelectChanges<GPIP_BANK_MSB>},

    {kPatternHeadBlock, Event::kPatternHead, kSlot},
    {kPatternStepBlock, Event::kPatternStep, kSlot},
    {kChordFormBlock, Event::kChordForm, kSlot},
    {kRhythmGroupBlock, Event::kRhythmGroup, kSlot},

    {kPatchCommonBlock, Event::kPatchCommon, kSound},
    {kPatchMfxBlock, Event::kPatchMfx, kSound},
    {kPatchChorusBlock, Event::kPatchChorus, kSound},
    {kPatchReverbBlock, Event::kPatchReverb, kSound},
    {kPatchTmtBlock, Event::kPatchTmt, kSound, {}, kTmtRanges},
    {kPatchToneBlock, Event::kPatchTone, kSound},
    {kPatchToneExtraBlock, Event::kPatchToneExtra, kSound},
    {kPatchControllerBlock, Event::kPatchController, kSound},

    {kRhythmCommonBlock, Event::kRhythmCommon, kSound},
    {kRhythmMfxBlock, Event::kRhythmMfx, kSound},
    {kRhythmChorusBlock, Event::kRhythmChorus, kSound},
    {kRhythmReverbBlock, Event::kRhythmReverb, kSound},
    {kRhythmToneBlock, Event::kRhythmTone, kSound, {}, kWaveRanges},
    {kRhythmControllerBlock, Event::kRhythmController, kSound},
};

}  // namespace

const BlockTraits& TraitsOf(const ParamBlock& kind) {
  // A kind without a row stops at the assertion in a debug build, so a new kind needs its row
  // before an edit is opened on it.
  const auto* traits = std::ranges::find_if(kTraits, [&](const BlockTraits& row) { return row.block == kind; });
  assert(traits != std::end(kTraits));
  return *traits;
}

}  // namespace qvl
