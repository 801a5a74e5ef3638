// The row types of the generated data that only this folder reads.
#pragma once

#include <span>

#include "tables/param_block.h"

namespace qvl {

struct InitName {
  const ParamBlock* block;
  int firstCharacter;
  int length;
  const char* text;
};

// A value of an INIT record that differs from its descriptor's default.
struct InitValue {
  const ParamBlock* block;
  int param;
  ParamValue value;
  bool onlyUnnamed;
};

// The typed parameters of one effect family. A table that lacks the family has 0 for its first number.
struct FamilyRuns {
  int firstInSoundTable;
  int firstInSystemTable;
  std::span<const int> countOfType;
};

// The first index of each automation family.
extern const int kAutomationFamilyStarts[];

}  // namespace qvl
