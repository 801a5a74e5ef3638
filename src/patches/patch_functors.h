// The script functions through which the editor's buttons reach the banks, the manual and the about box. Call with the
// UI lock held.
#pragma once

#include <string>

#include "patches/patch_manager.h"

namespace qvl {

void RegisterPatchFunctors();

// The verb of "verb" or "verb,patch type". Empty when the type is any but 0, the instrument's only one.
std::string ParseFunctorArguments(const std::string& arguments);

// Ends a command: makes the list's controls, and those of the other instances, show the banks as they are now. Safe to
// call for an instance that the host has closed while the command waited for the user.
void RefreshPatchViews(CZelModuleInstance* instance, PatchList list = kMainList);

}  // namespace qvl
