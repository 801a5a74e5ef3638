// What the messages of its channel do to a part.
#include <algorithm>

#include "engine/params/block_edit.h"
#include "engine/params/hb_edit.h"
#include "engine/params/select_location.h"
#include "engine/parts/part_info.h"
#include "engine/parts/part_layout.h"
#include "engine/parts/timbre_state.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

constexpr int kCentre = 64;
// Stands for no gate, so a receive switch could not serve as a gate if its own parameter number
// were 0.
constexpr int kAlwaysReceived = 0;

// For a data byte of 80, plain gives 80, centred gives 16 and switch gives 1. A switch turns on at
// 64, so 63 is still off.
enum class Coding { kPlain, kCentred, kSwitch };

struct ControllerRule {
  int controller;
  int param;
  Coding coding;
  int gate = kAlwaysReceived;
};
// A row without a gate applies whatever the receive switches say. Each parameter here also needs a
// row in StoredLiveValues, because ControlChange writes it back in the ensemble views.
constexpr ControllerRule kControllerRules[] = {
    {cc::kPortamentoTime, HBP_PART_PORT_TIME, Coding::kPlain},
    {cc::kVolume, HBP_LEVEL, Coding::kPlain, HBP_RX_VOLUME},
    {cc::kPan, HBP_PART_PAN, Coding::kPlain, HBP_RX_PAN},
    {cc::kPortamento, HBP_PART_PORT_SW, Coding::kSwitch, HBP_RX_PORTAMENTO},
    {cc::kLegato, HBP_PART_LEGATO_SW, Coding::kSwitch},
    {cc::kResonance, HBP_RESO_OFST, Coding::kCentred},
    {cc::kRelease, HBP_REL_OFST, Coding::kCentred},
    {cc::kAttack, HBP_ATK_OFST, Coding::kCentred},
    {cc::kCutoff, HBP_CUTOFF_OFST, Coding::kCentred},
    {cc::kDecay, HBP_DECAY_OFST, Coding::kCentred},
    {cc::kVibratoRate, HBP_VIB_RATE, Coding::kCentred},
    {cc::kVibratoDepth, HBP_VIB_DEPTH, Coding::kCentred},
    {cc::kVibratoDelay, HBP_VIB_DELAY, Coding::kCentred},
    {cc::kReverbSend, HBP_PART_REV_SEND, Coding::kPlain},
    {cc::kChorusSend, HBP_PART_CHO_SEND, Coding::kPlain},
};

struct LiveChange {
  int param;
  ParamValue value;
  int gate = kAlwaysReceived;
};

// Mono and poly come first because their data byte is a condition, not a setting: mono takes 0 up
// to the channel count, poly only 0. With another byte they fall through to the table, which has
// no row for them, and nothing changes.
std::optional<LiveChange> ChangeOfController(int controller, int value) {
  if (controller == cc::kMonoOn && value <= kMidiChannelCount) return LiveChange{HBP_PART_MONO_POLY, 0};
  if (controller == cc::kPolyOn && value == 0) return LiveChange{HBP_PART_MONO_POLY, 1};
  const auto* rule = std::ranges::find(kControllerRules, controller, &ControllerRule::controller);
  if (rule == std::end(kControllerRules)) return std::nullopt;
  if (rule->coding == Coding::kCentred) value -= kCentre;
  if (rule->coding == Coding::kSwitch) value = value >= kCentre;
  return LiveChange{rule->param, value, rule->gate};
}

// These are whole parameter numbers, MSB in the high byte, so all four have MSB 0.
enum Rpn { kBendSensitivity = 0, kFineTuning = 1, kCoarseTuning = 2, kModulationDepth = 5 };

struct NumberedParam {
  int number;
  int param;
};

// Empty when the table has no such number, which the callers take as a message to ignore.
std::optional<int> FindParam(std::span<const NumberedParam> table, int number) {
  const auto row = std::ranges::find(table, number, &NumberedParam::number);
  return row == table.end() ? std::nullopt : std::optional(row->param);
}

// MSB and LSB together: 0x0120 is MSB 1 and LSB 0x20. None of these MSBs occurs in the drum key
// table, so one NRPN never matches both.
constexpr NumberedParam kNrpns[] = {
    {0x0108, HBP_VIB_RATE},  {0x0109, HBP_VIB_DEPTH}, {0x010A, HBP_VIB_DELAY},  {0x0120, HBP_CUTOFF_OFST},
    {0x0121, HBP_RESO_OFST}, {0x0163, HBP_ATK_OFST},  {0x0164, HBP_DECAY_OFST}, {0x0166, HBP_REL_OFST},
};

// By the NRPN's MSB; its LSB is the key.
constexpr NumberedParam kDrumKeyNrpns[] = {
    {0x18, HBD_KEY_PITCH},    {0x1A, HBD_KEY_LEVEL},    {0x1C, HBD_KEY_PAN},
    {0x1D, HBD_KEY_REV_SEND}, {0x1E, HBD_KEY_CHO_SEND},
};

// Key-based controllers outside this table are skipped, and the rest of the list still counts.
constexpr NumberedParam kKeyControllers[] = {
    {cc::kVolume, HBD_KEY_LEVEL},
    {cc::kPan, HBD_KEY_PAN},
    {cc::kReverbSend, HBD_KEY_REV_SEND},
    {cc::kChorusSend, HBD_KEY_CHO_SEND},
};

// GM2's destination types, as distances from a source's pitch parameter. The first three are centred.
constexpr int kDestinations[] = {
    0,
    HBP_CC1_CUTOFF - HBP_CC1_PITCH,
    HBP_CC1_AMPLITUDE - HBP_CC1_PITCH,
    HBP_CC1_LFO1_PITCH - HBP_CC1_PITCH,
    HBP_CC1_LFO1_TVF - HBP_CC1_PITCH,
    HBP_CC1_LFO1_TVA - HBP_CC1_PITCH,
};
constexpr int kCentredDestinations = 3;

// Limits both the bend sensitivity RPN and the pitch destination of a controller.
constexpr int kWidestBend = 24;  // Semitones.

}  // namespace

// Changes only the stored sound select; loading the sound is left to the code that applies the
// select.
void CPrmPartInfo::ProgramChange(int program) {
  if (!Get(HBP_RX_PROGRAM)) return;
  const SelectLocation location = SelectLocationOf(kind_, index_);
  SoundSelect select = context_.memory.GetSoundSelect(kind_, index_);
  select.program = static_cast<uint8_t>(program);
  // The bank applies only once an MSB has arrived. The latches are not emptied, so later program
  // changes use the same bank until ClearBankLatches.
  if (bankMsbLatch_) {
    select.bankMsb = *bankMsbLatch_;
    select.bankLsb = bankLsbLatch_;
  }
  ParamBlockEdit edit(context_, location.block);
  edit.SetSoundSelect(location.bankMsb, select);
  edit.Commit();
}

void CPrmPartInfo::ControlChange(int controller, int value) {
  if (controller == cc::kBankMsb) {
    if (Get(HBP_RX_BANK_MSB)) bankMsbLatch_ = static_cast<uint8_t>(value);
  } else if (controller == cc::kBankLsb) {
    // The LSB needs both switches, since it means nothing without an MSB.
    if (Get(HBP_RX_BANK_MSB) && Get(HBP_RX_BANK_LSB)) bankLsbLatch_ = static_cast<uint8_t>(value);
  } else if (controller >= cc::kTone1Level && controller <= cc::kTone4Level) {
    if (kind_ != sound_mode::kGpi) SetToneLevel(controller - cc::kTone1Level, value);
  } else if (const auto change = ChangeOfController(controller, value)) {
    // In patch mode and Gpi the change ends here, in the live value; only the ensemble views store
    // a controller.
    if (change->gate == kAlwaysReceived || Get(change->gate)) Set(change->param, change->value);
    // These views have receive switches of their own, which the channel has already applied.
    if (layout_.ensemble) WriteBack(change->param, change->value);
  }
}

// The level goes into the tone block of the part's own patch, not into the live values, so loading
// a patch replaces it.
void CPrmPartInfo::SetToneLevel(int tone, int level) {
  EditParam(context_, {&kPatchToneBlock, tone, index_, kind_}, EMPT_LEVEL, level);
}

// The 14-bit data is split at bit 7. Bend range and coarse tuning use the MSB alone. Out-of-range
// bend and tuning values are ignored, whereas a modulation depth that is too large is cut to the
// limit.
void CPrmPartInfo::RpnData(int rpn, int data) {
  constexpr int kWidestFineTune = 50;      // Cents.
  constexpr int kWidestCoarseTune = 48;    // Semitones.
  constexpr int kDeepestModulation = 600;  // Cents.
  if (!Get(HBP_RX_RPN)) return;
  const int msb = data >> 7;
  switch (rpn) {
    case kBendSensitivity:
      if (msb <= kWidestBend) SetBendRange(msb);
      break;
    case kFineTuning:
      // 8192 is in tune: 8192 * 100 / 8192 - 100 is 0. 4096 gives -50 and 12288 gives 50, the ends
      // of what is accepted; 0 gives -100 and is dropped.
      if (const int cents = data * 100 / 8192 - 100; std::abs(cents) <= kWidestFineTune) {
        SetAndWriteBack(HBP_PIT_FINE, cents);
      }
      break;
    case kCoarseTuning:
      if (std::abs(msb - kCentre) <= kWidestCoarseTune) SetAndWriteBack(HBP_PIT_CRS, msb - kCentre);
      break;
    case kModulationDepth: {
      // The MSB counts semitones and the LSB 128ths of one. MSB 2 with LSB 64 is 200 + 50 = 250
      // cents, which scales to 250 * 127 / 600 = 52.
      const int cents = std::min((data & 0x7F) * 100 / 128 + msb * 100, kDeepestModulation);
      // Set alone, because this parameter has no row in StoredLiveValues for WriteBack to find.
      Set(HBP_MOD_LFO1_PITCH, cents * 127 / kDeepestModulation);
      break;
    }
  }
}

// In Gpi the range is stored in the part's patch, up and down alike, instead of in its setup
// block. A Gpi part playing another kind of sound changes only the live value.
void CPrmPartInfo::SetBendRange(int semitones) {
  Set(HBP_PART_BEND_RANGE, semitones);
  if (kind_ != sound_mode::kGpi) {
    WriteBack(HBP_PART_BEND_RANGE, semitones);
  } else if (sound_.soundKind == SoundKind::kPatch) {
    ParamBlockEdit edit(context_, {&kPatchCommonBlock, 0, index_, kind_});
    edit.SetParam(EMPC_BEND_RANGE_UP, semitones);
    edit.SetParam(EMPC_BEND_RANGE_DW, semitones);
    edit.Commit();
  }
}

void CPrmPartInfo::NrpnData(int nrpn, int data) {
  const auto param = FindParam(kNrpns, nrpn);
  // Centred on 64 by the MSB of the data: an MSB of 80 sets an offset of 16, and the LSB is
  // dropped.
  if (param && Get(HBP_RX_NRPN)) SetAndWriteBack(*param, (data >> 7) - kCentre);
  DrumKeyData(nrpn >> 8, nrpn & 0x7F, data >> 7);
}

void CPrmPartInfo::DrumKeyData(int msb, int key, int value) {
  const auto param = FindParam(kDrumKeyNrpns, msb);
  // Leaves before the drum map is touched, so other NRPNs cause no refresh.
  if (!param) return;
  HbPartSlot& map = context_.memory.GetHbPartSlot(kind_, sound_.hbSlot);
  // Pitch is relative to what the map holds for the key: 64 leaves it, 66 adds 2. The other
  // parameters are replaced.
  map.Set(*param, key, *param == HBD_KEY_PITCH ? map.Get(*param, key) + value - kCentre : value);
  // The map belongs to the slot and not to the part, so the refresh names the slot and reaches
  // each part that shares it.
  PostRefresh(context_, kind_, sound_.hbSlot);
}

void CPrmPartInfo::KeyBasedControl(std::span<const uint8_t> list, int key) {
  HbPartSlot& map = context_.memory.GetHbPartSlot(kind_, sound_.hbSlot);
  // Takes the list in pairs; an odd byte at the end is ignored.
  for (; list.size() >= 2; list = list.subspan(2)) {
    const auto param = FindParam(kKeyControllers, list[0]);
    if (!param) continue;
    int value = list[1];
    // 64 keeps the key's level. With a level of 100 in the map, 32 gives 32 * 100 / 64 = 50.
    if (*param == HBD_KEY_LEVEL) value = value * map.Get(*param, key) / kCentre;
    if (*param == HBD_KEY_PAN) value = std::max(value, 1);  // In a drum map, 0 is random.
    map.Set(*param, key, value);
  }
  // One refresh serves the whole list.
  PostRefresh(context_, kind_, sound_.hbSlot);
}

// Pressure is a source in its own right and has no controller number to store. Its parameters must
// be spaced like those of CC1, from which the distances in kDestinations are taken.
void CPrmPartInfo::PressureDestination(std::span<const uint8_t> list) {
  SetDestinations(HBP_PRESSURE_PITCH, list, std::nullopt);
}

// Numbers from the bank LSB up to the hold pedal are refused: in MIDI they are the LSB halves of
// the first 32 controllers. The upper limit is the number of controllers whose values the timbre
// keeps.
void CPrmPartInfo::ControllerDestination(std::span<const uint8_t> list, int controller) {
  const bool assignable =
      controller < cc::kBankLsb || (controller >= cc::kHold && controller < TimbreState::kStoredControllers);
  if (assignable) SetDestinations(HBP_CC1_PITCH, list, controller);
}

// The controller's number and its destinations go into one edit, so they take effect together.
// Destinations that the list does not name keep their settings.
void CPrmPartInfo::SetDestinations(int pitchParam, std::span<const uint8_t> list, std::optional<int> controller) {
  HbPartEdit edit(context_, kind_, index_);
  if (controller) edit.NoteChange(HBP_CC1_NUMBER, *controller);
  for (; list.size() >= 2; list = list.subspan(2)) {
    const int type = list[0];
    const int value = type < kCentredDestinations ? list[1] - kCentre : list[1];
    // The type is checked before it indexes kDestinations. For pitch, 76 is 12 semitones and
    // passes; 100 is 36 and is skipped, without ending the list.
    if (type >= std::ssize(kDestinations) || (type == 0 && std::abs(value) > kWidestBend)) continue;
    edit.NoteChange(pitchParam + kDestinations[type], value);
  }
  edit.Commit();
}

}  // namespace qvl
