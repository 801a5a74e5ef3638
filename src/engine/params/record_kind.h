// The kinds of record that the user memories and preset banks keep. Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>

namespace qvl {

enum class RecordKind {
  kPerformance,
  kPatch,
  kRhythmSet,
  kArpeggio,
  kRhythmPattern,
  kChordForm,
  kRhythmGroup,
  kMultisample,
};
constexpr int kRecordKindCount = 8;

struct RecordTraits {
  int size;
  int userCount;
  void (*init)(uint8_t* record, const char* name);
  const char* noMediaName;  // Of a record whose load failed.
};

const RecordTraits& TraitsOf(RecordKind kind);

// Made once, since filling a record field by field is slow.
std::span<const uint8_t> InitRecordOf(RecordKind kind);

}  // namespace qvl
