// The texts by which the editor shows a value.
#pragma once

#include <string>
#include <vector>

#include "schema/editor_model.h"

namespace qvl::schema {

struct Format {
  std::vector<std::string> texts;  // One for each number from the value's minimum to its maximum.
  bool choice;                     // To be picked from a menu rather than turned.
};

// A value that names no format shows its number. Throws when the format is unknown or does not cover the range.
Format FormatOf(const Schema& schema, const EditorStruct& group, const EditorValue& value);

// The categories that have a name, from 0.
std::vector<std::string> CategoryNames(const Schema& schema, const EditorModel& editor);

}  // namespace qvl::schema
