// What the definition file says, before anybody has given it a meaning.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace qvl {

// One child of an element, with its text as written.
struct CZelAttribute {
  std::string tag;
  std::string text;

  friend bool operator==(const CZelAttribute&, const CZelAttribute&) = default;
};

// In file order. Readers remove what they understand, and what is left over is an error.
using CZelAttributes = std::vector<CZelAttribute>;

struct CZelElementDefinition {
  std::string type;
  CZelAttributes attributes;
};

// A "structType" or "panelType". Its `type` is its own name.
struct CZelTypeDefinition : CZelElementDefinition {
  std::vector<CZelElementDefinition> childElements;  // Structs or panels.
  std::vector<CZelElementDefinition> leafElements;   // Values or controls.
};

// The top-level elements, by kind.
struct CZelDefinitions {
  std::vector<CZelTypeDefinition> structTypes, panelTypes;
  std::vector<CZelElementDefinition> rootStructs, midiStructs, midiInputs, midiOutputs, rootPanels;
  std::vector<CZelElementDefinition> bitmaps, textWriters, stringTables, numberTables;
};

// How deep types may hold one another, so that a type that holds itself ends the reading.
inline constexpr int kDeepestNesting = 64;

const CZelTypeDefinition* FindTypeDefinition(std::span<const CZelTypeDefinition> types,
                                             const CZelElementDefinition& element);

// Replaces each '$' and the tag behind it by that macro's text; the first macro that fits wins. False when the first
// '$' of a text has no macro.
bool ResolveMacros(const CZelAttributes& macros, CZelAttributes& attributes);

// Logs the line with `name` in the place of its "%s". Returns false.
bool LogFailure(std::string_view line, std::string_view name);
// Logs `heading` and the tags, when there are any. Returns whether there are.
bool ReportUnknownTags(const CZelAttributes& leftOver, const std::string& heading);

}  // namespace qvl
