// The editor's side of the schema: its structs, their values, and the lists that follow from their order.
#pragma once

#include <string>
#include <vector>

#include "schema/model.h"

namespace qvl::schema {

// Numbers are in wire units.
struct EditorValue {
  Presentation presentation;
  int offset = 0;  // Addresses from the start of its struct.
  int size = 1;
  int minimum = 0, maximum = 0, initial = 0;
  int zero = 0;  // The number that stands for a value of 0.

  std::string automationName;  // Empty for view state.
  int number = 0;
  bool host = false;
  bool listed = true;
  bool stored = true;
};

struct EditorStruct {
  std::string PathOf(int instance) const;

  std::string path;
  std::string family;  // Of its automation names; empty for view state.
  int32_t address = 0;
  int size = 0;
  int count = 1;
  int32_t stride = 0;
  std::vector<EditorValue> values;
  std::optional<BlockName> text;  // At the struct's start.
  const EffectType* effect = nullptr;
};

using EditorModel = std::vector<EditorStruct>;

EditorModel ReadEditorModel(const std::vector<Section>& sections, Schema& schema);

struct AutomatedValue {
  std::string name;
  int number;
  int subIndex;
  int32_t address;
};

struct PathLists {
  std::vector<AutomatedValue> automated;
  std::vector<size_t> familyStarts;
  std::vector<std::string> all, host, unstored;
};

PathLists ListPaths(const EditorModel& editor);

}  // namespace qvl::schema
