#include "schema/editor_model.h"

#include <fmt/core.h>

#include <algorithm>

namespace qvl::schema {
namespace {

void Locate(const Line& line, const Schema& schema, const Block& block, EditorStruct& result) {
  for (const Area& area : schema.areas) {
    if (area.memory == "User" || area.partKind != 0) continue;
    const std::vector<Region>& regions = schema.layouts.at(area.layout);
    const auto region = std::ranges::find(regions, &block, &Region::block);
    if (region == regions.end()) continue;
    result.address = area.address + region->offset;
    result.count = region->count;
    result.stride = region->stride;
    return;
  }
  line.Fail("the block has no address");
}

EditorStruct ReadValues(const Line& line, Schema& schema) {
  const Block& block = schema.BlockNamed(line, line.Word(2));
  EditorStruct result{.path = line.Word(1), .family = block.prefix, .size = line.NumberOption("size", block.wireSize)};
  result.text = block.text;
  Locate(line, schema, block, result);
  for (const Field& field : block.fields) {
    if (field.presentation.path.empty()) continue;
    const ParamDesc& desc = block.DescOf(field);
    const auto wire = [&](auto value) { return static_cast<int>(desc.ToWire(value)); };
    result.values.push_back({field.presentation, block.WireOffsetOf(field), field.wireSize,
                             wire(StoredValue{desc.minimumStored}), wire(StoredValue{desc.maximumStored}),
                             field.initValue ? wire(*field.initValue) : wire(StoredValue{desc.defaultStored}), wire(0),
                             block.prefix + "_" + field.name, field.number, field.host});
  }
  return result;
}

void ReadTypes(const Line& line, const Schema& schema, EditorModel& editor) {
  const EffectFamily& family = schema.FamilyNamed(line.Word(2));
  int number = schema.FirstTypedNumber(schema.TableNamed("sound"), family.name);
  int32_t address = line.Address(line.Word(3));
  int index = 0;
  for (const EffectType& type : family.types) {
    EditorStruct result{fmt::format("{}.t{}", line.Word(1), index), family.prefix, address};
    result.effect = &type;
    for (const TypedParam& param : type.params) {
      const ParamDescExt& desc = param.desc;
      const auto wire = [&](ParamValue value) { return static_cast<int>(desc.ToWire(value)); };
      if (!param.name.empty()) {
        result.values.push_back({param.presentation, result.size, desc.fourNibble ? 4 : 1, wire(desc.minimum),
                                 wire(desc.maximum), wire(desc.defaultValue), wire(0),
                                 family.prefix + "_" + type.token + "_" + param.name, number});
        result.size += result.values.back().size;
      }
      ++number;
    }
    if (result.values.empty()) continue;
    ++index;
    address += result.size;
    editor.push_back(std::move(result));
  }
}

EditorStruct ReadView(const Section& section) {
  EditorStruct result{.path = section.head.Word(1), .address = section.head.Address(section.head.Word(2))};
  for (const Line& line : section.body) {
    const auto [minimum, maximum] = line.Range(line.Word(2));
    EditorValue value{{line.Word(0)}, line.Address(line.Word(1)), line.NumberOption("size", 1), minimum,
                      maximum,        line.Number(line.Word(3))};
    value.listed = line.NumberOption("listed", 0);
    value.stored = line.NumberOption("stored", 1);
    result.size = std::max(result.size, value.offset + value.size);
    result.values.push_back(value);
  }
  return result;
}

// Stored banks depend on where each struct lies in a patch record: the sound's structs, back to back.
void CheckRecord(const Section& section, const EditorModel& editor) {
  std::map<std::string, int> offsets;
  int size = 0;
  for (const EditorStruct& group : editor) {
    offsets[group.path] = size;
    if (!group.family.empty()) size += group.count * group.size;
  }
  if (size != section.head.Number(section.head.Word(1))) section.head.Fail(fmt::format("it has {} bytes", size));
  for (const Line& line : section.body) {
    const int offset = offsets[line.Word(0)];
    if (offset != line.Number(line.Word(1))) line.Fail(fmt::format("it lies at {}", offset));
  }
}

void ListValues(const EditorStruct& group, PathLists& lists) {
  for (int instance = 0; instance < group.count; ++instance) {
    for (const EditorValue& value : group.values) {
      if (!value.listed) continue;
      const std::string& path = lists.all.emplace_back(group.PathOf(instance) + "." + value.presentation.path);
      if (value.host) lists.host.push_back(path);
      if (!value.stored) lists.unstored.push_back(path);
      if (group.family.empty()) continue;
      lists.automated.push_back(
          {value.automationName, value.number, instance, group.address + instance * group.stride + value.offset});
    }
  }
}

// Characters `first` to `end` - 1 of each instance's name.
void ListCharacters(const EditorStruct& group, int first, int end, PathLists& lists) {
  for (int instance = 0; instance < group.count; ++instance) {
    for (int i = first; i < end; ++i) lists.all.push_back(fmt::format("{}.name[{}]", group.PathOf(instance), i));
  }
}

}  // namespace

std::string EditorStruct::PathOf(int instance) const {
  return count > 1 ? fmt::format("{}[{}]", path, instance) : path;
}

EditorModel ReadEditorModel(const std::vector<Section>& sections, Schema& schema) {
  EditorModel editor;
  for (const Section& section : sections) {
    const std::string& keyword = section.head.Word(0);
    if (keyword == "values") editor.push_back(ReadValues(section.head, schema));
    if (keyword == "types") ReadTypes(section.head, schema, editor);
    if (keyword == "view") editor.push_back(ReadView(section));
    if (keyword == "patchRecord") CheckRecord(section, editor);
  }
  return editor;
}

// The automated values come first, then the characters of the names, then the view state. The characters that a name
// lists in place are as many as projects have always kept; the others follow at the end, so that no position moves.
PathLists ListPaths(const EditorModel& editor) {
  PathLists lists;
  std::string family;
  for (const EditorStruct& group : editor) {
    if (group.family.empty()) continue;
    if (group.family != family) lists.familyStarts.push_back(lists.automated.size());
    family = group.family;
    ListValues(group, lists);
  }
  for (const EditorStruct& group : editor) {
    if (group.text) ListCharacters(group, 0, group.text->charactersInPlace, lists);
  }
  for (const EditorStruct& group : editor) {
    if (group.family.empty()) ListValues(group, lists);
  }
  for (const EditorStruct& group : editor) {
    if (group.text) ListCharacters(group, group.text->charactersInPlace, group.text->length, lists);
  }
  return lists;
}

}  // namespace qvl::schema
