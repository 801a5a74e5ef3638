// The automation index space: every parameter that the editor or the host can write to the engine has one index, which
// is also its position in the path list. Constant data; any thread may use it, and nothing locks or allocates.
#pragma once

#include <cstdint>
#include <optional>

namespace qvl {

struct AutomationParameterRecord {
  const char* name;  // "EMPT_LEVEL"
  int16_t number;    // in SystemParamTable for QORTP and QORC, otherwise in SoundParamTable
  int32_t subIndex;  // the tone (0..3) or rhythm key (0..87); otherwise 0
};

// In index order.
enum class AutomationFamily {
  kQORTP,  // sound mode and effect switches
  kQORC,   // system common
  kEMPC,   // patch common
  kEMPF,   // patch multi-effect
  kEMPH,   // patch chorus
  kEMPV,   // patch reverb
  kEMPX,   // patch tone mix
  kEMPT,   // patch tones
  kEMRC,   // rhythm common
  kEMRF,   // rhythm multi-effect
  kEMRH,   // rhythm chorus
  kEMRV,   // rhythm reverb
  kEMRT,   // rhythm tones
  kEMEFX,  // multi-effect types
  kEMCHO,  // chorus types
  kEMREV,  // reverb types
};
inline constexpr int kAutomationFamilyCount = 16;

struct AutomationRange {
  int first;
  int last;

  constexpr int Count() const { return last - first + 1; }
  constexpr bool Holds(int index) const { return index >= first && index <= last; }
};

inline constexpr int kAutomationParameterCount = 15216;

extern const AutomationParameterRecord AutomationParameterTable[kAutomationParameterCount];

// The parameter address of each index, ascending, so that the index is found by binary search.
extern const int32_t ParameterAddressIndexMap[kAutomationParameterCount];

// Only a parameter's first address finds it.
std::optional<int> FindAutomationIndex(int32_t address);

AutomationRange AutomationRangeOf(AutomationFamily family);

}  // namespace qvl
