// The live, message-driven values of one part: level, pan, tuning, sends and the sound controllers. They are held in
// the part's HB part block in every sound mode. The parameter task changes them, and in the views whose parts have a
// block of their own it writes each change back there. Domain lock held.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/params/parameter_memory.h"

namespace qvl {

class ParamBlockEdit;
struct EditContext;
struct PartLayout;

class CPrmPartInfo {
 public:
  CPrmPartInfo(EditContext& context, int kind, int index, BlockDescriptor& sound);

  // 0 patch mode, 1 performance, 6 multi, 7 Gpi.
  int kind() const { return kind_; }
  int index() const { return index_; }

  // An HBP_ parameter, in value units.
  ParamValue Get(int param) const { return HbParamTable.ReadParamValue(sound_.hbPart.data(), param); }
  ParamBlockRef block() const { return {kHbPartBlock, sound_.hbPart.data()}; }

  SoundKind soundKind() const { return sound_.soundKind; }
  // kNoHbTone and null while the part plays another kind of sound.
  int GetPartHbTone() const;
  const HbPartSlot* GetPartDrumSet() const;

  // The messages of the part's channel. Data entries have 14 bits; a parameter number has its MSB in the high byte.
  void ProgramChange(int program);
  void ControlChange(int controller, int value);
  void RpnData(int rpn, int data);
  void NrpnData(int nrpn, int data);
  void ScaleTuning(std::span<const uint8_t> cents);

  // The GM2 controller settings: pairs of a type and a value.
  void PressureDestination(std::span<const uint8_t> list);
  void ControllerDestination(std::span<const uint8_t> list, int controller);
  void KeyBasedControl(std::span<const uint8_t> list, int key);

  // The defaults of a sound mode.
  void ResetLiveValues(int soundMode);
  void ClearBankLatches();
  void ReadSoundSelect();
  void ReadScaleTune();

  // Between the live values and the blocks that store them. `whole` includes the sound select.
  void ReadPartInfo(bool whole);
  void WritePartInfo(bool whole);

 private:
  void Set(int param, ParamValue value);
  void SetAndWriteBack(int param, ParamValue value);
  void WriteBack(int param, ParamValue value);
  BlockId ScaleBlock() const;
  void WriteScaleTune(ParamBlockEdit& edit) const;
  void SetToneLevel(int tone, int level);
  void SetBendRange(int semitones);
  void SetDestinations(int pitchParam, std::span<const uint8_t> list, std::optional<int> controller);
  void DrumKeyData(int msb, int key, int value);

  EditContext& context_;
  BlockDescriptor& sound_;
  const PartLayout& layout_;
  int kind_;
  int index_;
  std::optional<uint8_t> bankMsbLatch_;
  uint8_t bankLsbLatch_ = 0;
};

}  // namespace qvl
