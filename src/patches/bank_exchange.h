// Banks to and from files that the user chooses. Each asks for its files, works on the main list, and is false when the
// user cancels or nothing came of it. The sound that is being edited stays as it is. Call with the UI lock held.
#pragma once

#include "uiframework/module_instance.h"

namespace qvl {

bool ExportBank(const CZelModuleInstance& instance, bool asText);
// Adds a bank for each file that can be read, in the format that its own extension names.
bool ImportBank(const CZelModuleInstance& instance, bool asText);
// Repairs the values that are out of range, and writes a report. It cannot be undone.
bool ValidateBank(const CZelModuleInstance& instance, bool useDefaults);

}  // namespace qvl
