/*
 * Writes the data bytes of a DT1 into parameter memory. ReceiveDt1 looks the block up in the
 * address table and goes through a ParamBlockEdit, or straight into the user record. ReceiveHbDt1
 * splits the address into area, page and offset by itself, then hands over to PutHbSettings or
 * PutDrumMap. Lengths are cut to the block before unpacking, and edits take effect through their
 * Commit.
 */
#include "engine/sysex/data_set.h"

#include <algorithm>

#include "engine/params/block_edit.h"
#include "engine/params/hb_edit.h"
#include "engine/sysex/block_address.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

using Bytes = std::span<const uint8_t>;

// The three bytes of an HB address: area, page, and offset in the page.
constexpr int kPageSize = 128;
constexpr int kHbSettingsArea = 0x40;
constexpr int kHbDrumMapArea = 0x41;
constexpr int kHeadPage = 0x00;
constexpr int kSystemPage = 0x01;
constexpr int kModeSetOffset = 0x7F;
constexpr int kPagesPerGroup = 16;  // One for each part, or those of one drum map.
constexpr int kDrumMapCount = 2;

// A part has two pages: its settings, and its controllers' destinations.
struct PartPage {
  int firstParam;
  int size;
};
// The part block is cut in two at HBP_MOD_PITCH, and the two sizes add up to its wire size. The
// row index is the page group less one.
constexpr PartPage kPartPages[] = {
    {kHbPartBlock.first, HBP_MOD_PITCH - kHbPartBlock.first},
    {HBP_MOD_PITCH, kHbPartBlock.first + kHbPartBlock.wireSize - HBP_MOD_PITCH},
};

// A negative room counts as none and gives an empty span.
Bytes Limit(Bytes data, int room) { return data.first(std::min<size_t>(data.size(), std::max(room, 0))); }

// The drum part has the first page.
int PartOfPage(int page) {
  if (page == 0) return kDrumPart;
  // The drum part has taken page 0, so the parts before it move up by one: page 1 is part 0, page
  // kDrumPart is part kDrumPart - 1, and higher pages match their part.
  return page <= kDrumPart ? page - 1 : page;
}

void SetHbMode(EditContext& context, uint8_t value) {
  constexpr uint8_t kEnter = 0x00, kExit = 0x7F;
  // Entering depends on the receive switch, leaving does not. Other values are ignored.
  if ((value == kEnter && context.switches.rxHbReset) || value == kExit) {
    EditParam(context, {&kSoundModeBlock}, QORTP_SND_MODE,
              value == kEnter ? sound_mode::kHb : sound_mode::kPerformance);
  }
}

void PutHbSettings(EditContext& context, int page, int offset, Bytes data) {
  const int mode = context.memory.GetSoundMode();
  const int group = page / kPagesPerGroup;
  if (page == kHeadPage && offset == kModeSetOffset) {
    // Needs at least one data byte, which FrameMakerMessage guarantees for a DT1. Further bytes
    // are ignored.
    SetHbMode(context, data.front());
  } else if (page == kHeadPage && offset < kHbHeadBlock.wireSize) {
    // Written straight into the memory without an edit object, so the event has to be posted by
    // hand below.
    HbParamTable.UnpackSysExToParamsChecked(context.memory.BlockOf({&kHbHeadBlock}), kHbHeadBlock.first + offset,
                                            Limit(data, kHbHeadBlock.wireSize - offset));
    context.hub.PostParamEvent({ParamEventKind::kHbHead});
  } else if (page == kSystemPage && offset < kHbSystemBlock.wireSize) {
    HbSystemEdit edit(context);
    edit.PutBytes(kHbSystemBlock.first + offset, Limit(data, kHbSystemBlock.wireSize - offset));
    // One commit for the whole message, after the bytes are in.
    edit.Commit();
  } else if (group >= 1 && group <= std::ssize(kPartPages)) {
    const PartPage& layout = kPartPages[group - 1];
    const int part = PartOfPage(page % kPagesPerGroup);
    // In the patch view part 0 alone can be addressed; data for the other parts is dropped.
    if (offset >= layout.size || (ViewOf(mode) == PartView::kPatch && part != 0)) return;
    HbPartEdit edit(context, mode, part);
    edit.PutBytes(layout.firstParam + offset, Limit(data, layout.size - offset));
    edit.Commit();
  }
}

// Addresses follow the record, where each per-key array is one page. The two receive switches share a byte there, so
// the note-on switch is addressed through the spare page before theirs. The keys' tones cannot be changed.
void PutDrumMapByte(HbPartSlot& map, int offset, uint8_t value) {
  // The byte's distance from the start of a parameter's field. It serves as the key number in a
  // per-key array and as the character position in the name.
  const auto indexIn = [offset](int param) { return offset - HbParamTable.Desc(param).byteOffset; };
  const auto within = [&](int param, int length) { return indexIn(param) >= 0 && indexIn(param) < length; };
  const auto put = [&](int param, int index) {
    const uint8_t data[] = {value};
    // Moving the base by the index makes the descriptor of the array's first element write the
    // element for that key.
    HbParamTable.UnpackSysExToParamsChecked(map.data() + index, param, data);
  };
  for (int param = HBD_KEY_LEVEL; param <= HBD_KEY_RX_NOTE_OFF; ++param) {
    if (within(param, kPageSize)) put(param == HBD_KEY_SPARE ? HBD_KEY_RX_NOTE_ON : param, indexIn(param));
  }
  if (within(HBD_NAME1, HBD_NAME12 - HBD_NAME1 + 1)) put(HBD_NAME1, indexIn(HBD_NAME1));
}

void PutDrumMap(EditContext& context, int slot, int offset, Bytes data) {
  const int mode = context.memory.GetSoundMode();
  // The offset runs on across pages, so a long message continues from one per-key array into the
  // next. The refresh is posted once, after the last byte.
  for (const uint8_t value : data) PutDrumMapByte(context.memory.GetHbPartSlot(mode, slot), offset++, value);
  PostRefresh(context, mode, slot);
}

}  // namespace

void ReceiveDt1(EditContext& context, int32_t address, Bytes data) {
  const std::optional<AddressedBlock> block = DecodeAddress(address);
  if (!block) return;
  const ParamBlock& kind = *block->id.kind;
  // Address and parameter number advance together: 5 bytes into the block is parameter kind.first
  // + 5.
  const int first = kind.first + address - block->start;
  data = Limit(data, block->end() - address);

  if (uint8_t* userBlock = block->InUserMemory(context.user)) {
    kind.table->UnpackSysExToParams(userBlock, first, data);
    return;
  }
  ParamBlockEdit edit(context, block->id);
  edit.PutBytes(first, data);
  edit.Commit();
}

void ReceiveHbDt1(EditContext& context, int32_t address, Bytes data) {
  // The address holds 7 bits per byte. 40 11 15 (hex) arrives as 1050773 and splits into area 40h,
  // page 17 and offset 21; page 17 is group 1, page 1, which is part 0.
  const int area = address / (kPageSize * kPageSize);
  const int page = address / kPageSize % kPageSize;
  const int offset = address % kPageSize;
  if (area == kHbSettingsArea) {
    PutHbSettings(context, page, offset, data);
  } else if (area == kHbDrumMapArea && page < kDrumMapCount * kPagesPerGroup) {
    // Drum maps use the slots from 1 up. Page 18 gives slot 2 and a record offset of 256 plus the
    // offset in the page.
    PutDrumMap(context, 1 + page / kPagesPerGroup, page % kPagesPerGroup * kPageSize + offset, data);
  }
}

}  // namespace qvl
