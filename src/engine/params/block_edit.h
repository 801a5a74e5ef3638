// One change to one temporary block: open it, set or put parameters, commit. The commit tells the tasks, which rebuild
// whatever they derive from the block. It lives on the stack, under the domain lock.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "engine/params/block_traits.h"
#include "engine/params/edit_context.h"

namespace qvl {

// Whether a commit also transmits what changed, provided that the system's edit echo is on.
enum class Echo { kOff, kOn };

class ParamBlockEdit {
 public:
  // Writes to a block that does not exist do nothing, but its commit still posts the event.
  ParamBlockEdit(EditContext& context, BlockId id);

  ParamBlockRef block() const { return {*id_.kind, block_}; }
  ParamValue Get(int param) const { return block().Get(param); }

  // In value units, clamped to the parameter's range. An effect block also takes typed parameters.
  void SetParam(int param, ParamValue value);

  // System-exclusive data, one byte for each descriptor from `first` on. Returns how many were stored.
  int PutBytes(int first, std::span<const uint8_t> data);

  // The three parameters from a bank MSB on. `transmit` has the commit send them as a program change.
  void SetSoundSelect(int bankMsb, SoundSelect select, bool transmit = false);

  // Reports changes in the event as though they had been written.
  void RaiseFlags(uint8_t flags) { flags_ |= flags; }

  // Posts the block's event even when nothing was written. Writes stay in the block with or without it.
  void Commit(Echo echo = Echo::kOff);

 private:
  void NoteWritten(int first, int last, bool put);
  void OrderRanges();
  void TransmitSelects() const;
  void ChoosePianoSound();
  void CommitSoundMode();
  void ShareDrumSet() const;
  ParamEvent Event() const;

  EditContext& context_;
  BlockId id_;
  const BlockTraits& traits_;
  uint8_t* block_;
  int lowestChanged_ = std::numeric_limits<int>::max();
  int highestChanged_ = 0;
  uint8_t flags_ = 0;
  uint8_t selectsToTransmit_ = 0;  // One bit for each select of the block.
};

// Opens, sets and commits.
void EditParam(EditContext& context, BlockId id, int param, ParamValue value);

}  // namespace qvl
