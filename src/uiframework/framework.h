#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "uiframework/definitions/element_definition.h"
#include "uiframework/module_instance.h"

namespace qvl {

// The framework as the plug-in's module sees it: read the definitions, create the resources, then create an instance
// for each plug-in instance. Whatever fails logs its reason. Call with the UI lock held.
class CZelFramework {
 public:
  static CZelFramework& Instance();

  // These append to what was read before. A file that is missing fails.
  bool ReadDefinitions(std::string_view text);
  bool ReadDefinitionFile(const std::string& path);

  // A failure releases everything.
  bool CreateResourceManager();

  // Null on failure, which leaves the definitions and the other instances as they are.
  CZelModuleInstance* CreateInstance();
  // Closes its windows and drops the script calls that wait for it.
  void DestroyInstance(CZelModuleInstance* instance);
  // The host may close an instance while one of its commands waits for the user.
  bool HasInstance(const CZelModuleInstance* instance) const {
    return std::ranges::any_of(instances_, [=](const auto& owned) { return owned.get() == instance; });
  }

  void ReleaseAll();

 private:
  CZelDefinitions definitions_;
  std::vector<std::unique_ptr<CZelModuleInstance>> instances_;
};

}  // namespace qvl
