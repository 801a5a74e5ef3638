#include "engine/automation/prm_interface.h"

#include <algorithm>

#include "engine/params/block_edit.h"
#include "engine/parts/part_sounds.h"
#include "tables/effect_types.h"
#include "tables/param_numbers.h"

namespace qvl {

// What becomes of the writes of one automation family.
struct CAutomationToVedo {
  enum class Behaviour { kModeAndSwitches, kCommon, kTones, kEffect, kTypedValues };

  Behaviour behaviour;
  const ParamBlock* block = nullptr;
  EffectFamily effect = EffectFamily::kMfx;
  bool ofRhythmSet = false;
};

namespace {

using enum CAutomationToVedo::Behaviour;
using enum EffectFamily;

// In the order of AutomationFamily. The switches come before the effects, and the types before their values.
constexpr CAutomationToVedo kTranslators[kAutomationFamilyCount] = {
    {kModeAndSwitches, &kSoundModeBlock},
    {kCommon, &kSystemCommonBlock},
    {kCommon, &kPatchCommonBlock},
    {kEffect, &kPatchMfxBlock, kMfx},
    {kEffect, &kPatchChorusBlock, kChorus},
    {kEffect, &kPatchReverbBlock, kReverb},
    {kCommon, &kPatchTmtBlock},
    {kTones, &kPatchToneBlock},
    {kCommon, &kRhythmCommonBlock},
    {kEffect, &kRhythmMfxBlock, kMfx, true},
    {kEffect, &kRhythmChorusBlock, kChorus, true},
    {kEffect, &kRhythmReverbBlock, kReverb, true},
    {kTones, &kRhythmToneBlock},
    {kTypedValues, nullptr, kMfx},
    {kTypedValues, nullptr, kChorus},
    {kTypedValues, nullptr, kReverb},
};

constexpr int kEffectSwitches[] = {QORTP_MFX1_SW, QORTP_CHO_SW, QORTP_REV_SW};

// What a commit costs beyond its writes, weighed in writes: its event and what the tasks read of it. The voices that
// they reload count apart, as each is reloaded.
constexpr int kCommitWork = 100;

const AutomationParameterRecord& RecordOf(ParamWrite write) { return AutomationParameterTable[write.index]; }

ParamValue ValueOf(const ParamBlock& block, ParamWrite write) {
  return block.table->Desc(RecordOf(write).number).ToValue(write.value);
}

// Splits off the writes at the front that satisfy the predicate.
template <typename Predicate>
std::span<const ParamWrite> TakeWhile(std::span<const ParamWrite>& writes, Predicate predicate) {
  const auto run = writes.first(std::ranges::find_if_not(writes, predicate) - writes.begin());
  writes = writes.subspan(run.size());
  return run;
}

}  // namespace

CVedoPrmInterface::CVedoPrmInterface(CEngineWorker& worker, EditContext& context, Parts& parts)
    : worker_(worker), context_(context), parts_(parts) {
  for (int i = 0; i < SoundParamTable.TypedCount(); ++i) {
    extValues_.push_back(SoundParamTable.GetTypedParamDefault(SoundParamTable.FirstTypedNumber() + i));
  }
}

void CVedoPrmInterface::CheckPending() {
  if (!suspended_ && !queue_.Empty()) worker_.Post(wake::kAutomation);
}

// Each family's writes are taken from the queue when its turn comes, so that finding them in order of index is work
// of the portions, not of the block in which a patch arrives.
void CVedoPrmInterface::ApplyPending() {
  if (suspended_ || queue_.Empty()) return;
  queue_.Close();

  for (int family = 0; family < kAutomationFamilyCount; ++family) {
    const Writes writes = queue_.Take(AutomationRangeOf(static_cast<AutomationFamily>(family)));
    if (writes.empty()) continue;
    switch (const CAutomationToVedo& translator = kTranslators[family]; translator.behaviour) {
      case kModeAndSwitches: ApplyToSoundMode(writes); break;
      case kCommon:
      case kTones: ApplyToBlocks(translator, writes); break;
      case kEffect: ApplyToEffectBlock(translator, writes); break;
      case kTypedValues: StoreTypedValues(translator, writes); break;
    }
  }
  FlushEffectTypeChanges();
}

// The editor's "sound mode" chooses between the part's patch and its rhythm set. The engine stays in patch mode.
void CVedoPrmInterface::ApplyToSoundMode(Writes writes) {
  for (const ParamWrite write : writes) {
    const int param = RecordOf(write).number;
    const ParamValue value = ValueOf(kSoundModeBlock, write);
    if (param == QORTP_SND_MODE) {
      rhythmMode_ = value != 0;
      modeChangePending_ = true;
      continue;
    }
    Effect& effect = effects_[std::ranges::find(kEffectSwitches, param) - kEffectSwitches];
    effect.on = value != 0;
    effect.typeChanged.fill(true);
    EditParam(context_, {&kSoundModeBlock}, param, value);
    worker_.Spend(kCommitWork);
  }
}

void CVedoPrmInterface::ApplyToBlocks(const CAutomationToVedo& translator, Writes writes) {
  while (!writes.empty()) {
    const int instance = RecordOf(writes.front()).subIndex;
    ParamBlockEdit edit(context_, {translator.block, instance});
    const Writes run = TakeWhile(writes, [&](ParamWrite next) { return RecordOf(next).subIndex == instance; });
    for (const ParamWrite write : run) edit.SetParam(RecordOf(write).number, ValueOf(*translator.block, write));
    edit.Commit(translator.behaviour == kTones ? Echo::kOn : Echo::kOff);
    worker_.Spend(static_cast<int>(run.size()) + kCommitWork);
  }
}

void CVedoPrmInterface::ApplyToEffectBlock(const CAutomationToVedo& translator, Writes writes) {
  const ParamBlock& block = *translator.block;
  Effect& effect = effects_[static_cast<int>(translator.effect)];
  bool& typeChanged = effect.typeChanged[translator.ofRhythmSet];
  ParamBlockEdit edit(context_, {&block});
  for (const ParamWrite write : writes) {
    const int param = RecordOf(write).number;
    const ParamValue value = ValueOf(block, write);
    if (param == block.first) {
      const ParamRange types = SoundParamTable.GetParamRange(param);
      effect.type[translator.ofRhythmSet] = std::clamp(value, types.minimum, types.maximum);
      typeChanged = true;
    } else if (param < block.typedBase || !typeChanged) {
      edit.SetParam(param, value);
    }
  }
  edit.Commit();
  worker_.Spend(static_cast<int>(writes.size()) + kCommitWork);
}

void CVedoPrmInterface::StoreTypedValues(const CAutomationToVedo& translator, Writes writes) {
  Effect& effect = effects_[static_cast<int>(translator.effect)];
  for (const ParamWrite write : writes) {
    const int param = RecordOf(write).number;
    TypedValue(param) = SoundParamTable.TypedDesc(param).ToValue(write.value);
    const std::optional<int> type = EffectTypeOfParam(translator.effect, param);
    if (type && std::ranges::count(effect.type, type)) effect.valuesChanged = true;
  }
  worker_.Spend(static_cast<int>(writes.size()));
}

void CVedoPrmInterface::FlushEffectTypeChanges() {
  for (const CAutomationToVedo& translator : kTranslators) {
    if (translator.behaviour == kEffect && translator.ofRhythmSet == rhythmMode_) FlushEffect(translator);
  }
  if (modeChangePending_) AnnounceSoundMode();

  modeChangePending_ = false;
  for (Effect& effect : effects_) {
    effect.typeChanged.fill(false);
    effect.valuesChanged = false;
  }
}

void CVedoPrmInterface::FlushEffect(const CAutomationToVedo& translator) {
  const Effect& effect = effects_[static_cast<int>(translator.effect)];
  ParamBlockEdit edit(context_, {translator.block});
  const int typeParam = translator.block->first;
  if (!effect.on) {
    edit.SetParam(typeParam, 0);
    edit.Commit(Echo::kOn);
    return worker_.Spend(kCommitWork);
  }

  // The blocks of the other mode are not kept up, so a change of mode rewrites them.
  const bool typeChanged = effect.typeChanged[rhythmMode_] || modeChangePending_;
  const std::optional<ParamValue> type = effect.type[rhythmMode_];
  if (!type || !(typeChanged || effect.valuesChanged)) return;
  if (typeChanged) edit.SetParam(typeParam, *type);
  const TypedParamRun run = SoundTypedRun(translator.effect, *type);
  for (int param = run.first; param <= run.Last(); ++param) edit.SetParam(param, TypedValue(param));
  // The mode event has every effect read afresh.
  if (modeChangePending_) return;
  edit.Commit(Echo::kOn);
  worker_.Spend(run.Last() - run.first + 1 + kCommitWork);
}

// The select is written without a commit, which would load its preset over the sound that the editor has just sent.
void CVedoPrmInterface::AnnounceSoundMode() {
  const SoundSelect select{0, rhythmMode_ ? bank_msb::kRhythmSet : bank_msb::kPatch, kFirstPresetBankLsb};
  ParamBlockEdit(context_, {&kSoundModeBlock}).SetSoundSelect(QORTP_PART1_BANK_MSB, select);
  parts_.GetPartInfo(sound_mode::kPatch, 0).ReadSoundSelect();
  RefreshPartSound(context_, parts_, sound_mode::kPatch, 0);
  context_.hub.PostModeEvent({rhythmMode_ ? ModeEventKind::kRhythmSet : ModeEventKind::kPatch});
}

}  // namespace qvl
