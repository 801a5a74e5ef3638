// The editor's structs and values in the notation of its definition file.
#pragma once

#include <string>

#include "schema/editor_model.h"

namespace qvl::schema {

// Top-level elements, without a wrapper: the struct types, the root structs and the MIDI struct.
std::string StructDefinitions(const EditorModel& editor);

}  // namespace qvl::schema
