/*
 * Builds a Schema from the expanded sections and looks things up in it by name. ReadSchema takes
 * the blocks first, then the effects, then the rest in the order of the sections, because records
 * and layouts refer to blocks. A record sets where its blocks lie and how many instances they
 * have; a layout may fall back on that count, so the record must come before it. Regions point
 * into Schema::blocks, whose deque keeps its elements in place.
 */
#include "schema/model.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace qvl::schema {
namespace {

template <typename Items>
auto& Named(Items& items, const std::string& name, const std::string& what) {
  const auto item = std::ranges::find_if(items, [&](const auto& candidate) { return candidate.name == name; });
  if (item == items.end()) throw std::runtime_error(fmt::format("{} {} is not defined", what, name));
  return *item;
}

void ReadRecord(const Section& section, Schema& schema) {
  int offset = 0;
  for (const Line& line : section.body) {
    Block& block = schema.BlockNamed(line, line.Word(0));
    // Without "at" a block follows the one before: 4 instances of 10 bytes from 0 put the next at
    // 40. The total compared below is where the last line's block ends.
    block.recordOffset = line.NumberOption("at", offset);
    block.instances = line.NumberOption("count", 1);
    offset = block.recordOffset + block.instances * block.packedSize;
  }
  const Line& head = section.head;
  if (offset != head.Number(head.Word(2))) head.Fail(fmt::format("the blocks make {} bytes", offset));
  schema.recordSizes.emplace_back(head.Word(1), offset);
}

void ReadLayout(const Section& section, Schema& schema) {
  std::vector<Region>& regions = schema.layouts[section.head.Word(1)];
  for (const Line& line : section.body) {
    const Block& block = schema.BlockNamed(line, line.Word(0));
    const auto instances = line.Option("instances");
    // "instances=2..5" gives a count of 4 from instance 2; without it the region holds all the
    // block's instances.
    const auto [first, last] = instances ? line.Range(*instances) : std::pair(0, block.instances - 1);
    const int32_t offset = line.Address(line.Word(1));
    // A region ends where the layout does until the next line cuts it back to its own offset, so
    // the lines must go up in address.
    if (!regions.empty()) regions.back().end = offset;
    regions.push_back({&block, offset, line.Address(line.Option("stride").value_or("0")), last - first + 1, first,
                       line.Address(section.head.Word(2))});
  }
  for (Region& region : regions) {
    // No stride means that one instance fills the region up to its end; with a count above 1 the
    // test below then fails.
    if (region.stride == 0) region.stride = region.end - region.offset;
    if (region.block->wireSize > region.stride || region.offset + region.count * region.stride > region.end) {
      section.head.Fail(region.block->name + " does not fit its region");
    }
  }
}

Area ReadArea(const Line& line) {
  return {line.Word(1),
          line.Word(2),
          line.Word(3),
          line.Address(line.Word(4)),
          line.Address(line.Option("stride").value_or("0")),
          line.NumberOption("count", 1),
          line.NumberOption("kind", 0),
          line.NumberOption("number", 0)};
}

}  // namespace

Block& Schema::BlockNamed(const Line& line, const std::string& name) {
  return Named(blocks, name, line.place + ": block");
}

const Table& Schema::TableNamed(const std::string& name) const { return Named(tables, name, "table"); }

const EffectFamily& Schema::FamilyNamed(const std::string& name) const {
  return Named(families, name, "effect family");
}

int Schema::FirstTypedNumber(const Table& table, const std::string& family) const {
  // Typed numbers follow the table's own descriptors, family after family: with 100 descriptors
  // and a first family of 30 parameters, the second starts at 130.
  int number = table.descriptorCount;
  for (const std::string& earlier : table.families) {
    if (earlier == family) break;
    for (const EffectType& type : FamilyNamed(earlier).types) number += static_cast<int>(type.params.size());
  }
  return number;
}

Schema ReadSchema(const std::vector<Section>& sections) {
  Schema schema;
  for (const Section& section : sections) {
    if (section.head.Word(0) == "block") schema.blocks.push_back(ReadBlock(section));
  }
  ReadEffects(sections, schema);
  for (const Section& section : sections) {
    const Line& head = section.head;
    if (head.Word(0) == "table") {
      // Braces evaluate from left to right, so Word(3) throws on a short line before words.begin()
      // + 4 is formed.
      schema.tables.push_back(
          {head.Word(1), head.Word(2), head.Number(head.Word(3)), {head.words.begin() + 4, head.words.end()}});
    } else if (head.Word(0) == "record") {
      ReadRecord(section, schema);
    } else if (head.Word(0) == "layout") {
      ReadLayout(section, schema);
    } else if (head.Word(0) == "format") {
      schema.formats[head.Word(1)] = section;
    } else if (head.Word(0) == "area") {
      schema.areas.push_back(ReadArea(head));
    }
  }
  return schema;
}

}  // namespace qvl::schema
