// Edits a user multisample, or one key's entry of it, in the tables' one scratch copy. Opening another multisample
// writes an unsaved edit back first, and an edit that another has overtaken opens its own again before it writes.
// The commit writes the copy back, gives it to the parts that play that multisample and tells the tasks. It lives on
// the stack, under the domain lock.
#pragma once

#include <optional>
#include <span>

#include "engine/params/edit_context.h"

namespace qvl {

class MultisampleEdit {
 public:
  // A multisample that the tables lack leaves the edit without a block: it stores and announces nothing.
  MultisampleEdit(EditContext& context, int table, int number, std::optional<int> key = std::nullopt);

  ParamBlockRef block() const;

  // System-exclusive data, one byte for each descriptor from `first` on. Returns how many were stored.
  int PutBytes(int first, std::span<const uint8_t> data);

  void Commit();

 private:
  void Open();
  uint8_t* BlockIn(std::span<uint8_t> record) const;

  EditContext& context_;
  MultisampleName name_;
  std::optional<int> key_;
  bool found_ = false;
  uint32_t opened_ = 0;  // The tables' count of opens when this one opened.
};

// The block as requests answer it: read from its table, apart from any unsaved edit. None for a multisample that the
// tables lack.
ParamBlockRef ReadMultisampleBlock(EditContext& context, int table, int number, std::optional<int> key = std::nullopt);

}  // namespace qvl
