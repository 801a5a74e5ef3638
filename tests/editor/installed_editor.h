#pragma once

#include "support/instrument_rig.h"

namespace qvl::test {

// The editor as it is shipped, open on the first factory patch.
class InstalledEditor : public InstrumentRig {
 protected:
  void SetUp() override {
    folders.patch = GeneratedFolder() + "/install/Patch";
    CZelModuleInstance& instance = Open();
    manager.LoadPatch(instance, false);
    ASSERT_TRUE(ui.Attach(instance));
  }
  void TearDown() override { ui.Detach(); }
};

}  // namespace qvl::test
