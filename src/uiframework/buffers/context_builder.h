#pragma once

#include "uiframework/buffers/module_context.h"
#include "uiframework/definitions/element_definition.h"

namespace qvl {

// Fills an empty context with the structs of the definitions, at their defaults or as the settings remember them.
// False, with the reason logged, when a definition is wrong; the context is then fit only to be discarded.
bool BuildModuleContext(const CZelDefinitions& definitions, CZelModuleContext& context);

}  // namespace qvl
