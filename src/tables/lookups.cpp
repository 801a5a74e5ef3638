// The searches in the generated tables of effect types, automation indexes and addresses.
#include <algorithm>
#include <numeric>

#include "tables/automation_table.h"
#include "tables/effect_types.h"
#include "tables/table_data.h"

namespace qvl {
namespace {

const FamilyRuns& RunsOf(EffectFamily family) { return kFamilyRuns[static_cast<int>(family)]; }

// A family's runs lie back to back, so a type starts at the family's start plus the counts of the
// types before it. With a start of 100 and counts 3, 5, 2, type 2 gives {108, 2}. A missing family
// or an unknown type gives an empty run.
TypedParamRun RunOf(int familyStart, std::span<const int> counts, int type) {
  if (familyStart == 0 || type < 0 || type >= std::ssize(counts)) return {0, 0};
  return {std::accumulate(counts.begin(), counts.begin() + type, familyStart), counts[type]};
}

}  // namespace

TypedParamRun SoundTypedRun(EffectFamily family, int type) {
  return RunOf(RunsOf(family).firstInSoundTable, RunsOf(family).countOfType, type);
}

TypedParamRun SystemTypedRun(EffectFamily family, int type) {
  return RunOf(RunsOf(family).firstInSystemTable, RunsOf(family).countOfType, type);
}

std::optional<int> EffectTypeOfParam(EffectFamily family, int param) {
  const FamilyRuns& runs = RunsOf(family);
  if (runs.firstInSoundTable == 0 || param < runs.firstInSoundTable) return std::nullopt;
  int end = runs.firstInSoundTable;
  for (int type = 0; type < std::ssize(runs.countOfType); ++type) {
    // `end` is one past the type's last number. A type without parameters leaves it unchanged and
    // so cannot be the answer.
    end += runs.countOfType[type];
    if (param < end) return type;
  }
  return std::nullopt;
}

std::optional<int> FindAutomationIndex(int32_t address) {
  // The binary search needs the map in ascending order; the position of a match is the index.
  const int32_t* found = std::ranges::lower_bound(ParameterAddressIndexMap, address);
  if (found == std::end(ParameterAddressIndexMap) || *found != address) return std::nullopt;
  return static_cast<int>(found - ParameterAddressIndexMap);
}

AutomationRange AutomationRangeOf(AutomationFamily family) {
  // Both ends are inclusive: a family ends just before the next one starts, the last at the final
  // parameter.
  const int next = static_cast<int>(family) + 1;
  return {kAutomationFamilyStarts[next - 1],
          (next < kAutomationFamilyCount ? kAutomationFamilyStarts[next] : kAutomationParameterCount) - 1};
}

std::span<const AddressArea> AddressAreas() { return kAddressAreas; }

}  // namespace qvl
