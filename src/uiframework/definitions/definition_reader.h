// The notation of "Script.xml". It looks like XML but is not: tags have no attributes, entities are left to whoever
// reads a text, and a suffix after a hyphen in a tag's name says which builds the element is for.
#pragma once

#include <string_view>

#include "uiframework/definitions/element_definition.h"

namespace qvl {

// Appends the top-level elements. An unknown one is logged and ends the reading with false.
bool ReadDefinitions(std::string_view text, CZelDefinitions& definitions);

CZelElementDefinition ReadElementDefinition(std::string_view body);
CZelTypeDefinition ReadTypeDefinition(std::string_view body);

}  // namespace qvl
