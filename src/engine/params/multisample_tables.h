// The banks of user multisamples that a multisample part loads from, numbered as its sources are: 2 is the user
// memory's bank and 3 a second one of the engine's own. Tables 0 and 1 are not fitted. They also keep the copies that
// the multisample edits and requests work on (multisample_edit.h). Domain lock held.
#pragma once

#include <array>
#include <bitset>
#include <span>
#include <vector>

#include "engine/params/user_memory.h"
#include "tables/block_catalogue.h"

namespace qvl {

class MultisampleTables {
 public:
  static constexpr int kUserTable = 2;
  static constexpr int kSecondTable = 3;
  static constexpr int kMultisampleCount = 128;

  explicit MultisampleTables(UserMemory& user);

  // Multisamples count from 1. Each gives the record's size, or -1 for a table that is not fitted or a number that it
  // does not have, and then copies nothing.
  int ReadMultisampleRecord(int table, std::span<uint8_t> out, int number);
  int WriteMultisampleRecord(int table, std::span<const uint8_t> in, int number);

  // Whether an edit has written the multisample back since the engine started.
  bool IsEdited(int table, int number) const;
  void MarkEdited(int table, int number);

  // Counts the records written, so that a copy can tell that it is out of date.
  uint32_t writes() const { return writes_; }

  // A copy of one multisample, and the count of writes when it was read.
  struct Copy {
    std::array<uint8_t, kMultisampleRecordSize> record{};
    int table = 0;
    int number = 0;
    uint32_t writes = 0;
  };

  // The one copy that edits work on; `unsaved` until it is written back.
  Copy scratch;
  bool unsaved = false;
  uint32_t opens = 0;  // So that an edit sees whether another has opened since.
  // What requests read, apart from the edit's copy: the whole record, and one key's entry.
  std::array<Copy, 2> readCopies;

 private:
  // Empty when there is none.
  std::span<uint8_t> RecordOf(int table, int number);

  UserMemory& user_;
  std::vector<uint8_t> second_;
  uint32_t writes_ = 0;
  std::array<std::bitset<kMultisampleCount>, 2> edited_;  // Of the two tables.
};

}  // namespace qvl
