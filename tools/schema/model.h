// The schema, read and checked.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "schema/source.h"
#include "tables/param_desc.h"

namespace qvl::schema {

// How the editor names and shows a parameter. One without a path is not the editor's.
struct Presentation {
  std::string path;
  std::string label;
  std::string format;
};

struct Field {
  std::string name;  // Without the block's prefix.
  int number;        // Of its last descriptor.
  int wireSize;
  Presentation presentation;
  bool host = false;
  std::optional<int> initValue;
  bool initOnlyUnnamed = false;
};

struct BlockName {
  int firstCharacter;
  int length;
  std::string initText;
  std::string path;
  int charactersInPlace;  // How many the path list names beside the other names' characters; the rest come last.
};

struct Block {
  const ParamDesc& DescOf(const Field& field) const { return descriptors[field.number - first]; }
  int WireOffsetOf(const Field& field) const { return field.number - first + 1 - field.wireSize; }

  std::string name, prefix, table;
  int first = 0;
  int packedSize = 0;
  int wireSize = 0;
  int typedBase = 0;
  int recordOffset = 0;
  int instances = 1;
  std::vector<ParamDesc> descriptors;
  std::vector<Field> fields;
  std::optional<BlockName> text;
};

// One without a name is the blank that a type without parameters owns.
struct TypedParam {
  std::string name;
  ParamDescExt desc;
  Presentation presentation;
};

struct EffectType {
  std::string token;  // Empty for a spare type.
  std::string label;
  std::vector<std::string> destinations;  // Of a multi-effect's control assigns.
  std::vector<TypedParam> params;
};

struct EffectFamily {
  std::string name, prefix;
  bool controlAssigns = false;
  std::vector<EffectType> types;
};

struct Table {
  std::string name, object;
  int descriptorCount;
  std::vector<std::string> families;
};

struct Region {
  const Block* block;
  int32_t offset, stride;
  int count, firstInstance;
  int32_t end;
};

struct Area {
  std::string item, memory, layout;
  int32_t address, stride;
  int count, partKind, firstNumber;
};

struct Schema {
  Block& BlockNamed(const Line& line, const std::string& name);
  const Table& TableNamed(const std::string& name) const;
  const EffectFamily& FamilyNamed(const std::string& name) const;
  // The typed number of a family's first parameter in a table that has the family.
  int FirstTypedNumber(const Table& table, const std::string& family) const;

  std::vector<Table> tables;
  std::deque<Block> blocks;
  std::vector<EffectFamily> families;
  std::vector<std::pair<std::string, int>> recordSizes;
  std::map<std::string, std::vector<Region>> layouts;
  std::vector<Area> areas;
  std::map<std::string, Section> formats;
};

Block ReadBlock(const Section& section);
void ReadEffects(const std::vector<Section>& sections, Schema& schema);
Schema ReadSchema(const std::vector<Section>& sections);

}  // namespace qvl::schema
