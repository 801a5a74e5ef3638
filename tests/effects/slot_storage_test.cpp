// A change of type builds in storage that each unit takes before audio runs, so it must hold the largest of them.
#include <gtest/gtest.h>

#include "effects/mfx/registry.h"
#include "effects/rig.h"

namespace qvl::test {
namespace {

using fx::EffectUnit;

void ExpectRoom(const fx::SlotStorage& storage, const char* what) {
  EXPECT_LE(storage.mostUsed(), storage.capacity()) << what;
}

TEST(SlotStorage, EveryTypeAndItsProgramFitTheirUnit) {
  struct Family {
    EffectFamily family;
    int typeCount;
  };
  for (const auto& [family, typeCount] :
       {Family{EffectFamily::kMfx, fx::kMfxTypeCount}, Family{EffectFamily::kChorus, 4}, {EffectFamily::kReverb, 6}}) {
    EffectRig rig(family, 0);
    // All types are built one after another in one rig and the storage is read once afterwards, so
    // the check counts on mostUsed() keeping the peak over all builds rather than the size of the
    // last one.
    for (int type = 0; type < typeCount; ++type) rig.SetType(type);
    const EffectUnit unit = family == EffectFamily::kMfx      ? EffectUnit::kMfx0
                            : family == EffectFamily::kChorus ? EffectUnit::kChorus
                                                              : EffectUnit::kReverb;
    // soundUnits() is indexed from kMfx0, hence the subtraction, while dsp().slot() below takes
    // the unit itself.
    const fx::SlotController& controller = *rig.rack().soundUnits()[Index(unit) - Index(EffectUnit::kMfx0)];
    ExpectRoom(controller.storage(), "object");
    ExpectRoom(rig.rack().dsp().slot(unit).storage(), "program");
  }

  // Insert and mastering belong to none of the families above, so they are driven straight through
  // the rack. Insert runs through types 0 to 6 before its storage is read.
  RackRig rig;
  constexpr int kInsertTypeCount = 7;
  for (int type = 0; type < kInsertTypeCount; ++type) rig.rack().insert().Apply(type, {});
  rig.rack().mastering().SetValues({});
  for (const EffectUnit unit : {EffectUnit::kInsert, EffectUnit::kMastering}) {
    ExpectRoom(rig.rack().dsp().slot(unit).storage(), "program");
  }
  ExpectRoom(rig.rack().insert().storage(), "insert");
}

}  // namespace
}  // namespace qvl::test
