/*
 * Builds the table of programs and types on first use, then answers look-ups from it. Whatever the
 * table cannot serve ends at the bypass.
 */
#include "effects/mfx/registry.h"

#include "effects/mfx/mfx_prm.h"

namespace qvl::fx {
namespace {

constexpr int kThruType = 0;

class CMfxTHRUPrm final : public CMfxPrm {
 public:
  using CMfxPrm::CMfxPrm;
  void Setup() override { SelectProgram(MfxProgramId::kThru); }
};

MfxRegistry BuildRegistry() {
  MfxRegistry registry;
  // Fill first: the families overwrite their own slots, and an id that none of them claims still
  // has a factory to call.
  registry.programs.fill(MakeProgram<ThruProgram>);
  registry.AddProgram<RamClearProgram>(MfxProgramId::kRamClear);
  registry.AddType<CMfxTHRUPrm>(kThruType);
  AddFilterFamily(registry);
  AddDriveFamily(registry);
  AddDelayFamily(registry);
  AddModulationFamily(registry);
  AddMotionFamily(registry);
  return registry;
}

const MfxRegistry& Registry() {
  // The language initialises a local static once, even when several threads arrive together.
  static const MfxRegistry registry = BuildRegistry();
  return registry;
}

}  // namespace

std::pmr::memory_resource& StorageOf(const MfxSite& site) { return *site.binding.storage; }

ProgramFactory FindMfxProgram(int id) {
  return id >= 0 && id < kMfxProgramCount ? Registry().programs[id] : MakeProgram<ThruProgram>;
}

std::unique_ptr<EffectPrm> CreateMfxParameterObjects(const EffectBinding& binding, int type) {
  // The range tests must precede the array access: type 79 is one past the end and becomes 0.
  if (type < 0 || type >= kMfxTypeCount || !Registry().types[type]) type = kThruType;
  return Registry().types[type]({binding, type});
}

}  // namespace qvl::fx
