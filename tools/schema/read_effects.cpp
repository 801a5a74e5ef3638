/*
 * Builds each effect family from its "effects" declaration and the "effect" sections that name it,
 * wherever they stand. The declaration fixes the number of types, and each section fills the slot
 * of its number. A type's parameters go in as control assigns first, then its own rows, and
 * NextRecord works out a descriptor's place from how many are already there. Blanks then fill up
 * the types that have too few, and the total is checked against the declaration.
 */
#include <fmt/core.h>

#include <cctype>

#include "schema/model.h"

namespace qvl::schema {
namespace {

constexpr int kControlAssigns = 4;
constexpr int kNibbles = 4;

// "DLY_L_SYNC" gives "dlyLSync".
std::string CamelCase(const std::string& name) {
  std::string path;
  for (size_t i = 0; i < name.size(); ++i) {
    // An underscore is dropped and the character after it keeps its case; the others become small.
    if (name[i] != '_') path += i > 0 && name[i - 1] == '_' ? name[i] : static_cast<char>(std::tolower(name[i]));
  }
  return path;
}

// A parameter lies in the last descriptor of the next generic parameter of its block.
ParamDescExt NextRecord(const EffectFamily& family, const EffectType& type) {
  const int assigns = family.controlAssigns ? kControlAssigns : 0;
  // The control assigns lie ahead of the generic parameters, one descriptor each. With them the
  // first own parameter gets 4 + 4 * 1 - 1 = 7 and the second 11; without them, 3 and 7.
  const int index = static_cast<int>(type.params.size()) - assigns;
  return {static_cast<uint8_t>(assigns + kNibbles * (index + 1) - 1), true};
}

TypedParam ReadParam(const Line& line, ParamDescExt desc) {
  const auto [minimum, maximum] = line.Range(line.Word(1));
  const int value = line.Number(line.Word(2));
  if (value < minimum || value > maximum) line.Fail("the default is out of range");
  desc.defaultValue = static_cast<int16_t>(value);
  desc.minimum = static_cast<int16_t>(minimum);
  desc.maximum = static_cast<int16_t>(maximum);
  return {line.Word(0), desc, {line.Option("path").value_or(CamelCase(line.Word(0))), line.Word(3), line.Word(4)}};
}

void ReadType(const Section& section, const EffectFamily& family, EffectType& type) {
  type = {section.head.Word(3), section.head.Word(4)};
  // Destinations are gathered in a pass of their own because the control assigns below need their
  // final number. "controls" rows may thus stand anywhere in the section.
  for (const Line& line : section.body) {
    if (line.Word(0) == "controls")
      type.destinations.insert(type.destinations.end(), line.words.begin() + 1, line.words.end());
  }
  for (uint8_t i = 0; family.controlAssigns && i < kControlAssigns; ++i) {
    type.params.push_back({fmt::format("CTRL_ASGN{}", i + 1),
                           {i, false, 0, 0, static_cast<int16_t>(type.destinations.size())},
                           {fmt::format("ctrlAssign{}", i + 1), fmt::format("Destination {}", i + 1), "destination"}});
  }
  for (const Line& line : section.body) {
    // NextRecord sees the list before this parameter is added, so its size is the new parameter's
    // index.
    if (line.Word(0) != "controls") type.params.push_back(ReadParam(line, NextRecord(family, type)));
  }
}

// A type without parameters owns a blank one, and a spare multi-effect type blank control assigns too.
void AddBlanks(const EffectFamily& family, EffectType& type) {
  const size_t assigns = family.controlAssigns ? kControlAssigns : 0;
  while (type.params.size() < assigns) type.params.push_back({"", {static_cast<uint8_t>(type.params.size()), false}});
  // A spare type with control assigns ends with five records: four blank assigns and one blank
  // parameter. A type that has parameters of its own is left alone.
  if (type.params.size() == assigns) type.params.push_back({"", NextRecord(family, type)});
}

}  // namespace

void ReadEffects(const std::vector<Section>& sections, Schema& schema) {
  for (const Section& declaration : sections) {
    const Line& head = declaration.head;
    if (head.Word(0) != "effects") continue;
    EffectFamily family{head.Word(1), head.Word(2), head.NumberOption("controlAssigns", 0) != 0};
    // Slots that no section fills keep an empty token and are the spare types.
    family.types.resize(head.NumberOption("types", 0));

    for (const Section& section : sections) {
      if (section.head.Word(0) != "effect" || section.head.Word(1) != family.name) continue;
      // A negative number turns into a huge size_t and so fails the bounds test too.
      const size_t number = section.head.Number(section.head.Word(2));
      if (number >= family.types.size() || !family.types[number].token.empty())
        section.head.Fail("not a free type number");
      ReadType(section, family, family.types[number]);
    }
    size_t records = 0;
    for (EffectType& type : family.types) {
      AddBlanks(family, type);
      records += type.params.size();
    }
    // Blanks count as records, so this comes after AddBlanks.
    if (static_cast<int>(records) != head.NumberOption("records", 0))
      head.Fail(fmt::format("the types have {} records", records));
    schema.families.push_back(std::move(family));
  }
}

}  // namespace qvl::schema
