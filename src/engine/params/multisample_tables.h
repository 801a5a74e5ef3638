// The banks of user multisamples that a multisample part loads from, numbered as its sources are: 2 is the user
// memory's bank and 3 a second one of the engine's own. Tables 0 and 1 are not fitted. Domain lock held.
#pragma once

#include <span>
#include <vector>

#include "engine/params/user_memory.h"

namespace qvl {

class MultisampleTables {
 public:
  static constexpr int kUserTable = 2;
  static constexpr int kSecondTable = 3;

  explicit MultisampleTables(UserMemory& user);

  // Multisamples count from 1. Each gives the record's size, or -1 for a table that is not fitted or a number that it
  // does not have, and then copies nothing.
  int ReadMultisampleRecord(int table, std::span<uint8_t> out, int number);
  int WriteMultisampleRecord(int table, std::span<const uint8_t> in, int number);

 private:
  // Empty when there is none.
  std::span<uint8_t> RecordOf(int table, int number);

  UserMemory& user_;
  std::vector<uint8_t> second_;
};

}  // namespace qvl
