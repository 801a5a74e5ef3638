// Finds multi-effect programs by id, and parameter objects by type. Any thread may use it.
#pragma once

#include <array>
#include <memory>
#include <memory_resource>

#include "effects/dsp/program.h"
#include "effects/mfx/program_ids.h"

namespace qvl::fx {

class CMfxPrm;
class EffectPrm;
struct EffectBinding;
struct MfxSite;

// Where the unit that a type is made for builds it.
std::pmr::memory_resource& StorageOf(const MfxSite& site);

inline constexpr int kMfxTypeCount = 79;

// Filled once, by the families below.
struct MfxRegistry {
  using TypeFactory = std::unique_ptr<CMfxPrm> (*)(const MfxSite& site);

  template <class Program>
  void AddProgram(MfxProgramId id) {
    programs[static_cast<int>(id)] = MakeProgram<Program>;
  }

  // `kArguments` follow the site in the call of the constructor.
  template <class Prm, auto... kArguments>
  void AddType(int type) {
    types[type] = [](const MfxSite& site) -> std::unique_ptr<CMfxPrm> {
      return BuildIn<Prm>(StorageOf(site), site, kArguments...);
    };
  }

  std::array<ProgramFactory, kMfxProgramCount> programs{};
  std::array<TypeFactory, kMfxTypeCount> types{};
};

// Each is defined in the family.cpp of its folder.
void AddFilterFamily(MfxRegistry& registry);      // Filters and lo-fi
void AddDriveFamily(MfxRegistry& registry);       // Drive, amps and dynamics
void AddDelayFamily(MfxRegistry& registry);       // Delays and reverbs
void AddModulationFamily(MfxRegistry& registry);  // Choruses, flangers and phasers
void AddMotionFamily(MfxRegistry& registry);      // Tremolo, ring, step, rotary and pitch

// An unknown id or type gives the bypass.
ProgramFactory FindMfxProgram(int id);
std::unique_ptr<EffectPrm> CreateMfxParameterObjects(const EffectBinding& binding, int type);

}  // namespace qvl::fx
