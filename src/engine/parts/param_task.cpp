/*
 * Turns parameter events, mode events, system exclusive and channel messages into updates of the
 * parts, handlers and receivers. Accept filters what arrives with Concerns and queues it; RunTask
 * drains the queue, and Receive sorts the messages by type. Block events go through
 * DispatchParamEvent, while a mode event reloads a whole view. The larger handlers first bring
 * derived state up to date from the parameter memory, then load records and commit blocks, whose
 * events wait for a later turn. Flags carried by an event say what changed, and so how much is
 * reloaded.
 */
#include "engine/parts/param_task.h"

#include "engine/params/block_edit.h"
#include "engine/params/record_loader.h"
#include "engine/params/select_location.h"
#include "engine/parts/part_sounds.h"
#include "engine/parts/part_state.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

constexpr uint32_t kDrainStream = 2;
constexpr uint8_t kEveryChange = 0xFF;

// The temporary slots that the performance and the system choose.
constexpr int kPerformanceSlot = 0;
constexpr int kSystemSlot = 1;

// DispatchParamEvent has a case for each kind listed here. A new case there stays unreached until
// its kind is added here.
bool Concerns(ParamEventKind kind) {
  using enum ParamEventKind;
  switch (kind) {
    case kSoundMode:
    case kSystemCommon:
    case kSystemChannel:
    case kSystemController:
    case kPerformanceCommon:
    case kPerformanceChorus:
    case kPerformanceReverb:
    case kPerformancePart:
    case kPerformanceController:
    case kMultiCommon:
    case kMultiChorus:
    case kMultiReverb:
    case kMultiPart:
    case kSetupSound:
    case kHbHead:
    case kHbSystem:
    case kHbPart: return true;
    default: return false;
  }
}

// The view whose record the event replaced.
std::optional<int> ViewKindOf(ModeEventKind kind) {
  if (kind == ModeEventKind::kPerformance) return sound_mode::kPerformance;
  if (kind == ModeEventKind::kMulti) return sound_mode::kMulti;
  if (kind == ModeEventKind::kSetup) return sound_mode::kGpi;
  return std::nullopt;
}

// Ports 2, 3, 4 and 6 would have channel receivers of their own, but nothing feeds them, so only port 1's are kept.
// Ports 0, 5 and 7 share those.
bool HasReceiversOfItsOwn(uint8_t port) { return port == 2 || port == 3 || port == 4 || port == 6; }

bool Concerns(const MdwMessage& message) {
  switch (message.word.type()) {
    case status::kParamEvent: return Concerns(message.paramEvent().kind);
    case status::kModeEvent: return ViewKindOf(message.modeEvent().kind).has_value();
    case status::kSysEx: return true;
    case status::kPortEvent:
    case status::kPolyPressure:
    case status::kControlChange:
    case status::kProgramChange:
    case status::kChannelPressure:
    case status::kPitchBend: return !HasReceiversOfItsOwn(message.word.port);
    default: return false;
  }
}

SoundSelect SoundOfRhythmGroup(const ParameterMemory& memory, int slot) {
  // Reads the temporary slot, so the group must be loaded there first.
  return ReadSoundSelect(memory.Select({&kRhythmGroupBlock, 0, slot}), RGRP_BANK_MSB);
}

// Announces a block as it stands.
void Recommit(EditContext& context, BlockId id, uint8_t changes = 0) {
  ParamBlockEdit edit(context, id);
  edit.RaiseFlags(changes);
  edit.Commit();
}

void CommitAllSystemBlocks(EditContext& context) {
  for (const ParamBlock* kind :
       {&kSystemCommonBlock, &kSystemMasteringBlock, &kSystemInsertBlock, &kSystemScaleBlock}) {
    for (int instance = 0; instance < kind->instances; ++instance) Recommit(context, {kind, instance});
  }
  Recommit(context, {&kSystemControllerBlock}, kEveryChange);
}

// The second sound follows from the rhythm group.
void CommitSystemCommonAll(EditContext& context) {
  // Leaving kSecondSound out sends LoadSystemSelects into the branch that copies the group's sound
  // to the second part; with the flag set, the stored select would be applied instead.
  Recommit(context, {&kSoundModeBlock}, kEveryChange & ~sound_mode_change::kSecondSound);
}

}  // namespace

// Both receivers_ and exchange_ are given handlers_, so it must stay declared before them in the
// class.
CParamTask::CParamTask(Kernel& kernel, EditContext& context, Parts& parts)
    : CMDWRxStm(kernel.scheduler, Task::kParameter),
      context_(context),
      memory_(context.memory),
      parts_(parts),
      handlers_(context.memory, parts),
      receivers_(context, parts, handlers_),
      exchange_(kernel.children, context, handlers_) {
  kernel.scheduler.SetBody(Task::kParameter, *this);
}

// The setup and the multi are announced as whole records. The performance gets no such event here,
// because the sound mode commit raises kPerformanceSelect, on which LoadSystemSelects loads it.
void CParamTask::InitParameterMemory() {
  CommitAllSystemBlocks(context_);
  context_.hub.PostModeEvent({ModeEventKind::kSetup});
  CommitSystemCommonAll(context_);
  context_.hub.PostModeEvent({ModeEventKind::kMulti});
}

void CParamTask::Accept(const MdwMessage& message) {
  if (Concerns(message)) Put(message, kDrainStream);
}

void CParamTask::RunTask(uint32_t flags) {
  if (flags & kDrainStream) Drain();
}

void CParamTask::Receive(const MdwMessage& message) {
  switch (message.word.type()) {
    case status::kSysEx:
      if (context_.switches.rxSysEx) exchange_.Receive(message.sysEx().bytes());
      break;
    case status::kParamEvent: DispatchParamEvent(message.paramEvent()); break;
    // The optional holds a value here, because Concerns queues a mode event just when ViewKindOf
    // knows its kind.
    case status::kModeEvent: ReloadView(*ViewKindOf(message.modeEvent().kind)); break;
    case status::kPortEvent: receivers_.ResetAllControllers(); break;
    default: receivers_.Receive(message.word);
  }
}

void CParamTask::DispatchParamEvent(ParamEvent event) {
  using enum ParamEventKind;
  switch (event.kind) {
    case kSoundMode: return OnSoundModeBlock(event.flags);
    case kSystemCommon: return OnSystemCommon();
    case kSystemChannel: return parts_.GetPartInfo(sound_mode::kGpi, 0).ReadScaleTune();
    case kSystemController: return context_.switches.CacheTransmitSwitches(memory_.Select(kSystemControllerBlock));
    case kPerformanceCommon:
    case kPerformanceChorus:
    case kPerformanceReverb: return ReadViewState(memory_, sound_mode::kPerformance);
    case kMultiCommon:
    case kMultiChorus:
    case kMultiReverb: return ReadViewState(memory_, sound_mode::kMulti);
    case kPerformancePart: return OnPart(sound_mode::kPerformance, event.number, event.flags);
    case kMultiPart: return OnPart(sound_mode::kMulti, event.number, event.flags);
    case kSetupSound: return OnPart(sound_mode::kGpi, event.number, event.flags);
    case kPerformanceController: return OnPerformanceController(event.flags);
    case kHbHead: return WriteStateHeader(context_);
    case kHbSystem: return WriteViewState(context_, event.flags);
    case kHbPart:
      return parts_.GetPartInfo(event.entry, event.number).WritePartInfo(event.flags & part_change::kSelect);
    default: return;
  }
}

// Controller values are cleared first, then the two patch parts are refreshed, then receivers and
// handlers move to the new mode. Records load last, so that sounds are applied to parts whose
// state and channels are already current.
void CParamTask::OnSoundModeBlock(uint8_t changes) {
  using namespace sound_mode_change;
  const int mode = memory_.GetSoundMode();
  if ((changes & kMode) && sound_mode::UsesSoundSet(mode)) ResetMasterValues();
  // QORC_PATCH_REMAIN keeps the controllers across a new performance or rhythm group; a mode
  // change still clears them through ResetChannelReceivers.
  if ((changes & (kPerformanceSelect | kRhythmGroup)) && !memory_.SelectSystem48()[QORC_PATCH_REMAIN]) {
    receivers_.ResetAllControllers();
  }
  RefreshPatchPart(0, changes & kFirstSound);
  RefreshPatchPart(1, changes & kSecondSound);
  receivers_.ResetChannelReceivers(changes);
  // The handlers and receivers_ hold separate copies of the mode, and both change on kMode; if
  // they differed, switches would be read for one view and parts visited in another.
  if (changes & kMode) handlers_.BuildPartHandlers(mode);
  LoadSystemSelects(changes);
}

void CParamTask::ResetMasterValues() {
  // The head's level and pan are written straight into memory and post nothing, whereas the system
  // values below go through an edit, whose commit is announced.
  uint8_t* head = memory_.BlockOf({&kHbHeadBlock});
  for (const int param : {HBH_LEVEL, HBH_PAN}) HbParamTable.WriteParamDefaults(head, param, 1);
  ParamBlockEdit edit(context_, {&kSystemCommonBlock});
  for (const int param : {QORC_TUNE, QORC_KEY_SHIFT, QORC_LEVEL}) {
    edit.SetParam(param, SystemParamTable.GetParamDefault(param));
  }
  edit.Commit();
}

void CParamTask::RefreshPatchPart(int part, bool reset) {
  CPrmPartInfo& info = parts_.GetPartInfo(sound_mode::kPatch, part);
  const ParamBlockRef system = memory_.SelectSystem48();
  // The bank latches go even when QORC_PATCH_REMAIN is set; that switch spares just the view
  // state, live values, tuning and controllers. The select is read again in both cases, also
  // without a reset.
  if (reset) info.ClearBankLatches();
  if (reset && !system[QORC_PATCH_REMAIN]) {
    ResetViewState(memory_, sound_mode::kPatch);
    info.ResetLiveValues(sound_mode::kPatch);
    info.ReadScaleTune();
    receivers_.ResetChannelControllers(system[part == 0 ? QORC_PART1_CHANNEL : QORC_PART2_CHANNEL]);
  }
  info.ReadSoundSelect();
}

void CParamTask::LoadSystemSelects(uint8_t changes) {
  using namespace sound_mode_change;
  const ParamBlockRef block = memory_.SelectSystem();
  if (changes & kPerformanceSelect) LoadTempPerformance(context_);
  if (changes & kFirstSound) ApplyPartSoundSelect(context_, parts_, sound_mode::kPatch, 0);
  if (changes & kSecondSound) ApplyPartSoundSelect(context_, parts_, sound_mode::kPatch, 1);
  if (changes & kArpeggio) {
    // For arpeggio, rhythm group and chord form the system uses slot 1 and the performance slot 0,
    // so loading one set leaves the other in place.
    LoadTempSlot(context_, RecordKind::kArpeggio, kSystemSlot, block, QORTP_ARP_SOURCE, QORTP_ARP_NUMBER);
  }
  if (changes & kRhythmPattern) {
    LoadTempSlot(context_, RecordKind::kRhythmPattern, ParameterMemory::kRhythmPatternSlot, block, QORTP_PATTERN_SOURCE,
                 QORTP_PATTERN_NUMBER);
  }
  if (changes & kRhythmGroup) {
    LoadTempSlot(context_, RecordKind::kRhythmGroup, kSystemSlot, block, QORTP_GROUP_SOURCE, QORTP_GROUP_NUMBER);
    // If the same change also names a second sound, that choice wins. Otherwise the slot just
    // filled gives the sound, so this must come after LoadTempSlot.
    if (!(changes & kSecondSound)) {
      ParamBlockEdit edit(context_, {&kSoundModeBlock});
      edit.SetSoundSelect(QORTP_PART2_BANK_MSB, SoundOfRhythmGroup(memory_, kSystemSlot), !(changes & kMode));
      edit.Commit();
    }
  }
  if (changes & kChordForm) {
    LoadTempSlot(context_, RecordKind::kChordForm, kSystemSlot, block, QORTP_CHORD_SOURCE, QORTP_CHORD_NUMBER);
  }
}

void CParamTask::OnSystemCommon() {
  ReadStateHeader(memory_);
  for (int part = 0; part < PartCountOf(sound_mode::kPatch); ++part) {
    parts_.GetPartInfo(sound_mode::kPatch, part).ReadScaleTune();
  }
  receivers_.CacheControlChannels();
  // The channels of the patch parts are kept in the system block. When another view is live,
  // Rebind does nothing.
  handlers_.Rebind(sound_mode::kPatch);
  context_.switches.CacheSystemSwitches(memory_.SelectSystem48());
}

void CParamTask::OnPart(int kind, int part, uint8_t changes) {
  if (part >= PartCountOf(kind)) return;
  parts_.GetPartInfo(kind, part).ReadPartInfo(changes & part_change::kSelect);
  handlers_.Rebind(kind);
  // kLoad takes precedence: with both flags set the sound is applied, and RefreshPartSound is not
  // called as well.
  if (changes & part_change::kLoad) {
    ApplyPartSoundSelect(context_, parts_, kind, part);
  } else if (changes & part_change::kSelect) {
    RefreshPartSound(context_, parts_, kind, part);
  }
}

void CParamTask::LoadPerformanceSlots(uint8_t changes) {
  const ParamBlockRef block = memory_.Select(kPerformanceControllerBlock);
  if (changes & slot_change::kArpeggio) {
    LoadTempSlot(context_, RecordKind::kArpeggio, kPerformanceSlot, block, PRFK_ARP_SOURCE, PRFK_ARP_NUMBER);
  }
  if (changes & slot_change::kRhythmGroup) {
    LoadTempSlot(context_, RecordKind::kRhythmGroup, kPerformanceSlot, block, PRFK_GROUP_SOURCE, PRFK_GROUP_NUMBER);
  }
  if (changes & slot_change::kChordForm) {
    LoadTempSlot(context_, RecordKind::kChordForm, kPerformanceSlot, block, PRFK_CHORD_SOURCE, PRFK_CHORD_NUMBER);
  }
}

// A newly chosen rhythm group brings its sound to the part that plays it.
void CParamTask::OnPerformanceController(uint8_t changes) {
  // Loading comes first, because the sound is read below from the slot that this fills.
  LoadPerformanceSlots(changes);
  const int part = memory_.Select(kPerformanceControllerBlock)[PRFK_GROUP_PART];
  // A part number of kMaxParts or more stands for no part: the group is loaded but no sound is
  // written.
  if (!(changes & slot_change::kRhythmGroup) || part >= kMaxParts) return;
  ParamBlockEdit edit(context_, {&kPerformancePartBlock, part});
  edit.SetSoundSelect(PRFP_BANK_MSB, SoundOfRhythmGroup(memory_, kPerformanceSlot), true);
  edit.Commit();
}

void CParamTask::ReloadView(int kind) {
  ResetViewState(memory_, kind);
  ReadViewState(memory_, kind);
  for (int part = 0; part < PartCountOf(kind); ++part) {
    CPrmPartInfo& info = parts_.GetPartInfo(kind, part);
    // The setup's parts reset for their own view; other parts reset for the current sound mode,
    // which may differ from the kind being reloaded.
    info.ResetLiveValues(kind == sound_mode::kGpi ? kind : memory_.GetSoundMode());
    info.ReadPartInfo(true);
  }
  // State and channels of all the view's parts are settled before any sound is applied, hence the
  // second loop.
  handlers_.Rebind(kind);
  for (int part = 0; part < PartCountOf(kind); ++part) ApplyPartSoundSelect(context_, parts_, kind, part);
  if (kind == sound_mode::kPerformance) {
    LoadPerformanceSlots(slot_change::kArpeggio | slot_change::kRhythmGroup | slot_change::kChordForm);
  }
}

}  // namespace qvl
