/*
 * Applies edits to HB part and system blocks and announces them through the hub. A part edit
 * stores values first, then goes through the written parameters: linked copies are brought into
 * step, and changes of tone or drum map are remembered in two flags. Commit reads those flags to
 * decide whether bank and program go out to the parts on the same drum map or come in from one of
 * them, so it has to follow the writes. A system edit expands macros while it stores, and its GM2
 * setters take that same path.
 */
#include "engine/params/hb_edit.h"

#include <algorithm>

#include "engine/params/hb_catalogue.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

// An HB pan of 0 is stored in the part's coding as this value. The other way, a part pan of 0
// becomes 1, so following a link never produces an HB pan of 0.
constexpr int kCentrePan = 64;

ParamValue Get(const uint8_t* block, int param) { return HbParamTable.ReadParamValue(block, param); }

// One direction of a pair, so a value that goes both ways takes two entries. FollowLink uses the
// first entry with a matching `from`, so a second one with the same `from` would have no effect.
// Without a converter the value passes unchanged.
struct Link {
  int from;
  int to;
  ParamValue (*convert)(ParamValue) = [](ParamValue value) { return value; };
};

// The part's coding has one more value than the HB coding, which means "as the patch says".
constexpr Link kLinks[] = {
    {HBP_POLY, HBP_PART_MONO_POLY},
    {HBP_PART_MONO_POLY, HBP_POLY, [](ParamValue mode) { return mode != 0 ? 1 : 0; }},
    {HBP_PAN, HBP_PART_PAN, [](ParamValue pan) { return pan == 0 ? kCentrePan : pan; }},
    {HBP_PART_PAN, HBP_PAN, [](ParamValue pan) { return std::max(pan, 1); }},
    {HBP_CHO_SEND, HBP_PART_CHO_SEND},
    {HBP_PART_CHO_SEND, HBP_CHO_SEND},
    {HBP_REV_SEND, HBP_PART_REV_SEND},
    {HBP_PART_REV_SEND, HBP_REV_SEND},
    {HBP_BEND_PITCH, HBP_PART_BEND_RANGE},
    {HBP_PART_BEND_RANGE, HBP_BEND_PITCH, [](ParamValue range) { return range <= 24 ? range : 2; }},
    {HBP_PORT_SW, HBP_PART_PORT_SW},
    {HBP_PART_PORT_SW, HBP_PORT_SW, [](ParamValue on) { return on == 1 ? 1 : 0; }},
    {HBP_PORT_TIME, HBP_PART_PORT_TIME},
    {HBP_PART_PORT_TIME, HBP_PORT_TIME},
    {HBP_OUT_ASGN, HBP_PART_OUT_ASGN},
    {HBP_PART_OUT_ASGN, HBP_OUT_ASGN, [](ParamValue output) { return output <= 12 ? output : 1; }},
};

// Goes one step only: it does not look up the link of the copy it writes, which would lead
// straight back. Parameters without a link are left alone.
void FollowLink(uint8_t* hbPart, int param) {
  const auto* link = std::ranges::find(kLinks, param, &Link::from);
  if (link != std::end(kLinks)) HbParamTable.SetParamValue(hbPart, link->to, link->convert(Get(hbPart, param)));
}

constexpr int kSelectParams[] = {HBP_BANK_MSB, HBP_BANK_LSB, HBP_PROGRAM};

// A null source clears bank and program to 0.
void CopySelect(uint8_t* to, const uint8_t* from) {
  for (const int param : kSelectParams) HbParamTable.SetParamValue(to, param, from ? Get(from, param) : 0);
}

// A macro's values, for the parameters that follow its own.
struct Macros {
  int param;
  int length;
  int typeParam;
  int type;
  // One row for each macro number, 0 to 7. Column n belongs to parameter `param` + 1 + n, so the
  // order must match the parameter numbers; the reverb rows use six of the seven columns.
  uint8_t values[8][7];
};
constexpr Macros kMacros[] = {
    {HBS_REV_MACRO,
     6,
     HBS_REV_TYPE,
     kHbReverbType,
     {{0, 3, 64, 80, 0, 0},
      {1, 4, 64, 56, 0, 0},
      {2, 0, 64, 64, 0, 0},
      {3, 4, 64, 72, 0, 0},
      {4, 0, 64, 64, 0, 0},
      {5, 0, 64, 88, 0, 0},
      {6, 0, 64, 32, 40, 0},
      {7, 0, 64, 64, 32, 0}}},
    {HBS_CHO_MACRO,
     7,
     HBS_CHO_TYPE,
     kHbChorusType,
     {{0, 64, 0, 112, 3, 5, 0},
      {0, 64, 5, 80, 9, 19, 0},
      {0, 64, 8, 80, 3, 19, 0},
      {0, 64, 16, 64, 9, 16, 0},
      {0, 64, 64, 127, 2, 24, 0},
      {0, 64, 112, 127, 1, 5, 0},
      {0, 64, 0, 127, 0, 127, 0},
      {0, 64, 80, 127, 0, 127, 0}}},
};

// From a GM2 reverb time to the HB one, for each character that has a time: two straight lines, which meet where the
// usual GM2 time of such a room gives about the macro's.
struct TimeCurve {
  int gm2Knee;
  int hbKnee;

  // Integer division rounds down. With the short room, 20 gives 20 * 84 / 47 = 35, the knee 47
  // gives 84, and 87 gives 84 + 40 * 43 / 80 = 105; 127 stays 127.
  constexpr int operator()(int time) const {
    if (time <= gm2Knee) return time * hbKnee / gm2Knee;
    return hbKnee + (time - gm2Knee) * (127 - hbKnee) / (127 - gm2Knee);
  }
};
constexpr TimeCurve kShortRoom{47, 84};
constexpr TimeCurve kMediumRoom{56, 64};
constexpr TimeCurve kLargeHall{64, 64};
// Indexed by the reverb character, 0 to 5. Higher characters have no curve, and SetReverbParameter
// checks for that before it indexes.
constexpr TimeCurve kTimeCurves[] = {kShortRoom, kMediumRoom, kMediumRoom, kMediumRoom, kLargeHall, kShortRoom};

template <typename Post>
void ForEachUser(EditContext& context, int partKind, int slot, Post post) {
  // Reduces the kind to the one that stands for its view, so that kinds with a common view reach
  // the same parts. The events carry this reduced kind.
  const auto kind = static_cast<uint8_t>(kPartKinds[static_cast<int>(ViewOf(partKind))]);
  for (int part = 0; part < PartCountOf(kind); ++part) {
    const BlockDescriptor& sound = *context.memory.GetBlockDescriptor(kind, part);
    if (sound.soundKind == SoundKind::kHbDrumSet && sound.hbSlot == slot) post(static_cast<uint8_t>(part), kind);
  }
}

}  // namespace

void SetLinkedHbValue(uint8_t* hbPart, int param, ParamValue value) {
  HbParamTable.SetParamValue(hbPart, param, value);
  FollowLink(hbPart, param);
}

HbPartEdit::HbPartEdit(EditContext& context, int kind, int part)
    : context_(context), kind_(kind), part_(part), block_(PartBlock(part)) {}

uint8_t* HbPartEdit::PartBlock(int part) const { return context_.memory.BlockOf({&kHbPartBlock, 0, part, kind_}); }

void HbPartEdit::NoteChange(int param, ParamValue value) {
  // Read before the write, since NoteWritten can only tell a real change of map from a repeated
  // value by the old number.
  const ParamValue oldDrumMap = Get(block_, HBP_DRUM_MAP);
  HbParamTable.SetParamValue(block_, param, value);
  NoteWritten(param, oldDrumMap);
}

void HbPartEdit::PutBytes(int first, std::span<const uint8_t> data) {
  const ParamValue oldDrumMap = Get(block_, HBP_DRUM_MAP);
  const int consumed = HbParamTable.UnpackSysExToParamsChecked(block_, first, data);
  // All the data is stored before this loop starts. If it covers both ends of a link, the
  // lower-numbered end is followed first and overwrites the other, so its value is the one that
  // stays.
  for (int param = first; param < first + consumed; ++param) NoteWritten(param, oldDrumMap);
}

void HbPartEdit::NoteWritten(int param, ParamValue oldDrumMap) {
  FollowLink(block_, param);
  if (std::ranges::count(kSelectParams, param)) toneChanged_ = true;
  // Writing the number that the map already had is no change and must not make the part adopt a
  // set again.
  if (param != HBP_DRUM_MAP || Get(block_, param) == oldDrumMap) return;
  mapChanged_ = true;
  // Map 0 means that the part plays no drum map, so the bank and program that chose its set are
  // cleared, which counts as a new tone.
  if (Get(block_, param) == 0) {
    CopySelect(block_, nullptr);
    toneChanged_ = true;
  }
}

// Commit calls this only when the part's own map is not 0, so two parts without a map are never
// taken for partners. The part itself is excluded by its block address.
bool HbPartEdit::SharesDrumMapWith(const uint8_t* other) const {
  return other != block_ && Get(other, HBP_DRUM_MAP) == Get(block_, HBP_DRUM_MAP) &&
         bank_msb::CanSelectDrumSet(Get(other, HBP_BANK_MSB));
}

// Parts that use one drum map play one set: a part that chooses a set passes it on, and one that joins a map adopts it.
void HbPartEdit::Commit() {
  // In the patch view only part 0 is searched for partners.
  const int partCount = ViewOf(kind_) == PartView::kPatch ? 1 : PartCountOf(kind_);
  const bool playsDrums = Get(block_, HBP_DRUM_MAP) != 0 && bank_msb::CanSelectDrumSet(Get(block_, HBP_BANK_MSB));
  // A new tone takes precedence over a new map: if both changed, this part's choice goes to the
  // others instead of theirs being adopted.
  if (playsDrums && toneChanged_) {
    for (int part = 0; part < partCount; ++part) {
      if (!SharesDrumMapWith(PartBlock(part))) continue;
      CopySelect(PartBlock(part), block_);
      Post(part, part_change::kSelect);
    }
  } else if (playsDrums && mapChanged_) {
    // The first partner in part order is enough, since the parts on one map are kept on the same
    // bank and program.
    const uint8_t* partner = nullptr;
    for (int part = 0; part < partCount && !partner; ++part) {
      if (SharesDrumMapWith(PartBlock(part))) partner = PartBlock(part);
    }
    // Without a partner this sets bank and program to 0.
    CopySelect(block_, partner);
    toneChanged_ = true;
    // Clearing the flag when there was no partner makes the event below ask for a load as well.
    // With a partner, the event carries kSelect alone.
    mapChanged_ = partner != nullptr;
  }
  Post(part_, !toneChanged_ ? 0 : mapChanged_ ? part_change::kSelect : part_change::kSelect | part_change::kLoad);
}

void HbPartEdit::Post(int part, uint8_t flags) const {
  context_.hub.PostParamEvent(
      {ParamEventKind::kHbPart, static_cast<uint8_t>(part), static_cast<uint8_t>(kind_), flags});
}

HbSystemEdit::HbSystemEdit(EditContext& context)
    : context_(context),
      mode_(context.memory.GetSoundMode()),
      block_(context.memory.BlockOf({&kHbSystemBlock, 0, 0, mode_})) {}

void HbSystemEdit::PutBytes(int first, std::span<const uint8_t> data) {
  const int end = first + HbParamTable.UnpackSysExToParamsChecked(block_, first, data);
  for (const Macros& macros : kMacros) {
    // A macro takes effect only if its own number lies in the range just consumed; data that
    // starts behind it changes single parameters and leaves the rest.
    if (macros.param < first || macros.param >= end) continue;
    HbParamTable.SetParamValue(block_, macros.typeParam, macros.type);
    const auto& values = macros.values[Get(block_, macros.param)];
    // Starts behind the received data, so explicit values win over the macro's. If the data held
    // the macro and the two parameters after it, `end` is `macros.param` + 3 and filling begins at
    // column 2. If the data reaches past the last column, nothing is filled.
    for (int param = end; param <= macros.param + macros.length; ++param) {
      HbParamTable.SetParamValue(block_, param, values[param - macros.param - 1]);
    }
  }
}

void HbSystemEdit::Put(int param, int value) {
  // Goes through PutBytes so that a macro number set from here also fills in its parameters.
  const uint8_t data[] = {static_cast<uint8_t>(value)};
  PutBytes(param, data);
}

void HbSystemEdit::SetReverbParameter(int number, int value) {
  constexpr int kType = 0, kTime = 1;
  constexpr int kLastHallType = 4, kPlateType = 8, kPlateMacro = 5;
  // Types 0 to 4 are macro numbers as they stand, type 8 becomes macro 5, and other types change
  // nothing.
  if (number == kType && value <= kLastHallType) Put(HBS_REV_MACRO, value);
  if (number == kType && value == kPlateType) Put(HBS_REV_MACRO, kPlateMacro);
  const ParamValue character = Get(block_, HBS_REV_CHARACTER);
  // The curve depends on the character stored at this moment, so a type has to be set before its
  // time. With character 4 the time passes unchanged, as its knee is 64 on both sides.
  if (number == kTime && character < std::ssize(kTimeCurves)) Put(HBS_REV_TIME, kTimeCurves[character](value));
}

void HbSystemEdit::SetChorusParameter(int number, int value) {
  constexpr int kParams[] = {HBS_CHO_MACRO, HBS_CHO_RATE, HBS_CHO_DEPTH, HBS_CHO_FEEDBACK, HBS_CHO_REV_SEND};
  constexpr int kLastType = 5;
  // The limit on the value applies to the type alone, so macros 6 and 7 cannot be chosen from
  // here.
  if (number >= std::ssize(kParams) || (kParams[number] == HBS_CHO_MACRO && value > kLastType)) return;
  Put(kParams[number], value);
}

void HbSystemEdit::Commit() {
  context_.hub.PostParamEvent({ParamEventKind::kHbSystem, 0, 0, static_cast<uint8_t>(mode_)});
}

void PostRefresh(EditContext& context, int partKind, int slot) {
  ForEachUser(context, partKind, slot, [&](uint8_t part, uint8_t kind) {
    context.hub.PostParamEvent({ParamEventKind::kHbDrumMap, part, 0, kind});
  });
}

void PostModeChange(EditContext& context, int partKind, int slot) {
  ForEachUser(context, partKind, slot, [&](uint8_t part, uint8_t kind) {
    context.hub.PostModeEvent({ModeEventKind::kHbDrumSet, part, 0, kind});
  });
}

}  // namespace qvl
