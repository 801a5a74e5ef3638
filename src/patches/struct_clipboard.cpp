/*
 * Shows one menu with Copy, Paste and Initialize and carries out the choice on the instance's live
 * buffers. Invoke() turns the chosen index into an action and an item, and for Copy and Paste the
 * item picks the slot, the struct and, for an effect, the value that holds its type. Copy fills a
 * slot from these, while Paste and Initialize send bytes back through Write() or ApplyPatchData().
 */
#include "patches/struct_clipboard.h"

#include "general/text.h"
#include "patches/buffer_accessor.h"
#include "patches/patch_record.h"
#include "winui/popup_menu.h"

namespace qvl {
namespace {

using UL::CMenuItem;

// In the order of the menu, after the four tones.
enum Item { kRhythmKey = 4, kMfx, kChorus, kReverb, kItemCount };
enum Initialization { kInitPatch, kInitRhythmSet, kInitRhythmKey };

struct Effect {
  const char* label;
  const char* block;  // As the paths spell it.
};
// Indexed by item - kMfx, so the order must match that of Item.
constexpr Effect kEffects[] = {{"MFX", "mfx"}, {"Chorus", "cho"}, {"Reverb", "rev"}};
constexpr char kSoundModePath[] = "fm.stp.soundMode";

// Tones 0 to 3 share slot 0, so one tone can be pasted over another; the rhythm key gets 1 and the
// effects 2 to 4.
int SlotOf(int item) { return item < kRhythmKey ? 0 : item - kRhythmKey + 1; }
int32_t NumberOf(const CZelValue* value) { return value ? value->GetNumber() : 0; }
int32_t CurrentKey(const CZelModuleContext& context) { return NumberOf(GetBufferAccessor(context).rhyKeyId); }
bool IsRhythmSet(const CZelModuleContext& context) { return NumberOf(context.FindValue(kSoundModePath)) != 0; }

void SetNumber(CZelModuleContext& context, CZelValue* value, int32_t number) {
  if (value) context.SetNumber(*value, number, true);
}

// Null for an item that is no effect.
CZelValue* FindTypeValue(int item, const CZelModuleContext& context) {
  if (item < kMfx) return nullptr;
  const char* block = kEffects[item - kMfx].block;
  return context.FindValue(GT::FormatString("fm.%s.%s.%sType", IsRhythmSet(context) ? "rhy" : "pat", block, block));
}

// Null for an effect type that has no settings.
CZelStruct* FindLeaf(int item, int32_t effectType, const CZelModuleContext& context) {
  if (item < kRhythmKey) return context.FindStruct(GT::FormatString("fm.pat.t[%d]", item));
  if (item == kRhythmKey) return context.FindStruct(GT::FormatString("fm.rhy.t[%d]", CurrentKey(context)));
  // Chorus and reverb type 0 is "off", and their structs count from type 1.
  const int32_t number = item == kMfx ? effectType : effectType - 1;
  // Reverb type 3 is thus "fm.rev.t2", while MFX type 3 is "fm.mfx.t3".
  return context.FindStruct(GT::FormatString("fm.%s.t%d", kEffects[item - kMfx].block, number));
}

// The engine takes it all at once, and no linked tone follows.
void Write(int item, std::span<const uint8_t> bytes, int32_t effectType, CZelModuleContext& context) {
  CZelValue* writeSwitch = GetBufferAccessor(context).writePatch;
  SetNumber(context, writeSwitch, 0);
  // The struct is that of the type being written, not of the one now selected, so its settings are
  // in place before the type changes.
  if (CZelStruct* leaf = FindLeaf(item, effectType, context)) context.LoadStructBytes(*leaf, bytes);
  SetNumber(context, FindTypeValue(item, context), effectType);
  SetNumber(context, writeSwitch, 1);
}

void Initialize(int what, CZelModuleInstance& instance) {
  CZelModuleContext& context = instance.context;
  const PatchRecord& initial = *GetInitialPatchRecord();
  if (what == kInitRhythmKey) return Write(kRhythmKey, GetToneBlock(initial, CurrentKey(context)), 0, context);

  const bool rhythm = what == kInitRhythmSet;
  ApplyPatchData(initial, instance);
  // After the load, which overwrites mode and name with those of the initial record, whichever
  // mode that has.
  SetNumber(context, context.FindValue(kSoundModePath), rhythm);
  if (CZelValue* name = context.FindValue(rhythm ? "fm.rhy.com.rhyName" : "fm.pat.com.patName")) {
    context.SetString(*name, rhythm ? "INIT RHYTHM" : "INIT PATCH");
  }
}

// An item that cannot be used is disabled, not left out, so Copy and Paste have the same eight
// indices each time.
template <typename IsAvailable>
UL::CMenuItems ItemMenu(bool rhythm, IsAvailable isAvailable) {
  UL::CMenuItems menu;
  for (int tone = 0; tone < kRhythmKey; ++tone) {
    menu.push_back(CMenuItem::Command(GT::FormatString("Patch Tone %d", tone + 1), !rhythm && isAvailable(tone)));
  }
  menu.push_back(CMenuItem::Separator());
  menu.push_back(CMenuItem::Command("Rhythm Key", rhythm && isAvailable(kRhythmKey)));
  menu.push_back(CMenuItem::Separator());
  for (int item = kMfx; item < kItemCount; ++item) {
    menu.push_back(CMenuItem::Command(kEffects[item - kMfx].label, isAvailable(item)));
  }
  return menu;
}

}  // namespace

std::string FUtility::Invoke(const std::string&, CZelModuleInstance& instance) {
  CZelModuleContext& context = instance.context;
  const bool rhythm = IsRhythmSet(context);
  const UL::CMenuItems menu{
      CMenuItem::Submenu("Copy", ItemMenu(rhythm, [](int) { return true; })),
      CMenuItem::Submenu("Paste", ItemMenu(rhythm, [this](int item) { return slots_[SlotOf(item)].has_value(); })),
      CMenuItem::Submenu("Initialize", {CMenuItem::Command("Patch"), CMenuItem::Separator(),
                                        CMenuItem::Command("Rhythm"), CMenuItem::Command("Rhythm Key", rhythm)}),
  };
  const int chosen = UL::GetPopupMenu().TrackByIndex(menu, -1);
  if (chosen < 0) return {};

  // Copy has indices 0 to 7, Paste 8 to 15 and Initialize 16 to 18. So 12 pastes item 4, the
  // rhythm key, and 18 gives 2, which is kInitRhythmKey.
  const int item = chosen % kItemCount;
  std::optional<Slot>& slot = slots_[SlotOf(item)];
  if (chosen < kItemCount) {
    // The slot is filled even when the effect has no struct, so a chorus that is off can be copied
    // and pasted too.
    slot = Slot{.effectType = NumberOf(FindTypeValue(item, context))};
    if (const CZelStruct* leaf = FindLeaf(item, slot->effectType, context)) {
      slot->bytes.assign(leaf->GetData().begin(), leaf->GetData().end());
    }
  } else if (chosen < 2 * kItemCount) {
    // The slot holds a value, since Paste is enabled only for filled slots.
    Write(item, slot->bytes, slot->effectType, context);
  } else {
    Initialize(item, instance);
  }
  context.ShowChanges();
  return {};
}

}  // namespace qvl
