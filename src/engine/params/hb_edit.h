// Edits of the HB blocks. Each lives on the stack, under the domain lock, and its commit has the parameter task write
// the change back to the native block that the HB block mirrors.
#pragma once

#include <cstdint>
#include <span>

#include "engine/params/edit_context.h"

namespace qvl {

// Several values of an HB part block stand in it twice, in the HB coding and in the performance part's. This writes
// one and keeps the other in step.
void SetLinkedHbValue(uint8_t* hbPart, int param, ParamValue value);

class HbPartEdit {
 public:
  // The part must exist in the view of the kind, which is a sound mode.
  HbPartEdit(EditContext& context, int kind, int part);

  void NoteChange(int param, ParamValue value);
  // Bytes outside their parameter's range are ignored.
  void PutBytes(int first, std::span<const uint8_t> data);
  void Commit();

 private:
  void NoteWritten(int param, ParamValue oldDrumMap);
  bool SharesDrumMapWith(const uint8_t* other) const;
  uint8_t* PartBlock(int part) const;
  void Post(int part, uint8_t flags) const;

  EditContext& context_;
  int kind_;
  int part_;
  uint8_t* block_;
  bool toneChanged_ = false;
  bool mapChanged_ = false;
};

// The HB system block of the present sound mode.
class HbSystemEdit {
 public:
  explicit HbSystemEdit(EditContext& context);

  // A macro number also sets those of its effect's parameters that the same data does not reach.
  void PutBytes(int first, std::span<const uint8_t> data);

  // The GM2 global parameters. Unknown numbers and values are ignored.
  void SetReverbParameter(int number, int value);
  void SetChorusParameter(int number, int value);

  void Commit();

 private:
  void Put(int param, int value);

  EditContext& context_;
  int mode_;
  uint8_t* block_;
};

// Tells every part that uses a drum map that the map was edited (PostRefresh) or replaced (PostModeChange).
void PostRefresh(EditContext& context, int partKind, int slot);
void PostModeChange(EditContext& context, int partKind, int slot);

}  // namespace qvl
