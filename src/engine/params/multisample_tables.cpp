/*
 * Serves two banks of user multisamples through one lookup. RecordOf turns a table and number into
 * a span of the stored bytes, and reading, writing and marking all treat an empty span as not
 * available. The second bank is one contiguous vector, filled with initial records at construction
 * and not resized afterwards.
 */
#include "engine/params/multisample_tables.h"

#include <algorithm>
#include <iterator>

namespace qvl {
namespace {

const RecordTraits& Traits() { return TraitsOf(RecordKind::kMultisample); }

}  // namespace

MultisampleTables::MultisampleTables(UserMemory& user) : user_(user) {
  second_.reserve(static_cast<size_t>(Traits().size) * Traits().userCount);
  for (int number = 1; number <= Traits().userCount; ++number) {
    std::ranges::copy(InitRecordOf(RecordKind::kMultisample), std::back_inserter(second_));
  }
}

int MultisampleTables::ReadMultisampleRecord(int table, std::span<uint8_t> out, int number) {
  const std::span<const uint8_t> record = RecordOf(table, number);
  // A buffer that is too small is refused whole; nothing is cut short.
  if (record.empty() || out.size() < record.size()) return -1;
  std::ranges::copy(record, out.begin());
  return static_cast<int>(record.size());
}

int MultisampleTables::WriteMultisampleRecord(int table, std::span<const uint8_t> in, int number) {
  const std::span<uint8_t> record = RecordOf(table, number);
  if (record.empty() || in.size() < record.size()) return -1;
  std::ranges::copy(in.first(record.size()), record.begin());
  // Any write to either bank makes the cached copies of all multisamples out of date.
  ++writes_;
  return static_cast<int>(record.size());
}

bool MultisampleTables::IsEdited(int table, int number) const {
  return number >= 1 && number <= kMultisampleCount && (table == kUserTable || table == kSecondTable) &&
         edited_[table - kUserTable][number - 1];
}

void MultisampleTables::MarkEdited(int table, int number) {
  // The lookup keeps invalid tables and numbers from indexing the bit sets.
  if (!RecordOf(table, number).empty()) edited_[table - kUserTable][number - 1] = true;
}

std::span<uint8_t> MultisampleTables::RecordOf(int table, int number) {
  if (number < 1 || number > Traits().userCount) return {};
  if (table == kUserTable) return user_.Item(RecordKind::kMultisample, number);
  if (table != kSecondTable) return {};
  // Numbers count from 1, so number 3 starts two records in.
  return std::span(second_).subspan(static_cast<size_t>(number - 1) * Traits().size, Traits().size);
}

}  // namespace qvl
