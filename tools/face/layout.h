#pragma once

#include "face/cells.h"

namespace qvl::face {

// Builds the root panel from the sections of data/editor, whose README describes them. Throws std::runtime_error,
// naming the line, when something is unknown or does not fit.
void BuildLayout(const std::vector<schema::Section>& sections, const schema::Schema& schema,
                 const schema::EditorModel& editor, Cells& cells, Script& script);

}  // namespace qvl::face
