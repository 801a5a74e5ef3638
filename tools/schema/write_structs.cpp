/*
 * Writes the editor's flat list of structs as a tree of nested elements. The dots in a leaf's path
 * give the tree: ChildElements takes one level at a time, returns the struct elements of that
 * level and appends their types to a shared text. Leaves become types with values, and inner nodes
 * become types that hold further structs. Addresses inside a type count from the start of its
 * node, which NodeAddress finds, so a base is subtracted at each level.
 */
#include "schema/write_structs.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <set>

namespace qvl::schema {
namespace {

std::string Element(std::string_view tag, std::string_view body) { return fmt::format("<{0}>{1}</{0}>", tag, body); }

std::string Digits(int32_t address) {
  // Four digits of seven bits, highest first: 200 is 1 * 128 + 72 and gives "00 00 01 48". Sizes
  // are written in the same way as addresses.
  return fmt::format("{:02X} {:02X} {:02X} {:02X}", address >> 21, address >> 14 & 0x7F, address >> 7 & 0x7F,
                     address & 0x7F);
}

std::string ValueElement(const std::string& name, const std::string& type, int offset, const std::string& rest) {
  return "  " +
         Element("value", Element("name", name) + Element("type", type) + Element("address", Digits(offset)) + rest) +
         "\n";
}

std::string NumberElement(const EditorValue& value) {
  // A value of one byte uses seven bits; a longer one has four bits in each byte, so size 2 gives
  // "int2x4".
  return ValueElement(value.presentation.path, value.size == 1 ? "int1x7" : fmt::format("int{}x4", value.size),
                      value.offset,
                      Element("range", fmt::format("{},{}", value.minimum, value.maximum)) +
                          Element("default", std::to_string(value.initial)));
}

// A name is one text, and over the same bytes one number for each character.
std::string NameElements(const BlockName& name) {
  std::string text = name.initText;
  // Pads with spaces or cuts to the exact length, so that text[i] below exists for each character.
  text.resize(name.length, ' ');
  std::string elements =
      ValueElement(name.path, "string", 0, Element("size", Digits(name.length)) + Element("default", text));
  for (int i = 0; i < name.length; ++i)
    elements += NumberElement({{fmt::format("name[{}]", i)}, i, 1, 32, 127, text[i]});
  return elements;
}

// A type is named by the path of its struct, and takes its address from the element that uses it.
std::string StructType(const std::string& path, const std::string& body) {
  // Without a dot rfind gives npos, and npos + 1 is 0, so a root is named by its whole path.
  return Element("structType", Element("type", path) + Element("name", path.substr(path.rfind('.') + 1)) +
                                   Element("address", "$address") + body) +
         "\n";
}

std::string LeafType(const EditorStruct& leaf) {
  std::string body = Element("size", Digits(leaf.size)) + "\n";
  if (leaf.text) body += NameElements(*leaf.text);
  for (const EditorValue& value : leaf.values) body += NumberElement(value);
  return StructType(leaf.path, body);
}

// A node begins where its lowest leaf does; a root begins at 0.
int32_t NodeAddress(const EditorModel& editor, const std::string& path) {
  if (path.find('.') == std::string::npos) return 0;
  int32_t address = std::numeric_limits<int32_t>::max();
  for (const EditorStruct& leaf : editor) {
    // The added dot keeps "part1" from taking in the leaves of "part10".
    if (leaf.path.starts_with(path + ".")) address = std::min(address, leaf.address);
  }
  return address;
}

// The elements of the structs whose paths continue `prefix` by one name. Their types are appended to `types`.
std::string ChildElements(const EditorModel& editor, const std::string& prefix, int32_t base, std::string& types) {
  std::string elements;
  std::set<std::string> written;
  for (const EditorStruct& leaf : editor) {
    if (!leaf.path.starts_with(prefix)) continue;
    // Cuts the path after one more name: the prefix "a." turns "a.b.c" into "a.b". With no further
    // dot the whole path remains, and the struct is a leaf.
    const std::string path = leaf.path.substr(0, leaf.path.find('.', prefix.size()));
    // Several leaves can share a node, which is written once, where its first leaf stands.
    if (!written.insert(path).second) continue;

    std::string body = Element("type", path);
    if (path == leaf.path) {
      types += LeafType(leaf);
      // One address for each instance: a leaf at 256 with a stride of 32 and a count of 3, under a
      // base of 256, gives 0, 32 and 64.
      for (int i = 0; i < leaf.count; ++i) body += Element("address", Digits(leaf.address + i * leaf.stride - base));
    } else {
      const int32_t address = NodeAddress(editor, path);
      // The call appends the types of the children, so it comes before the node's own type is
      // added. A type thus follows those it uses.
      const std::string children = ChildElements(editor, path + ".", address, types);
      types += StructType(path, "\n" + children);
      body += Element("address", Digits(address - base));
    }
    elements += (prefix.empty() ? "" : "  ") + Element("struct", body) + "\n";
  }
  return elements;
}

}  // namespace

std::string StructDefinitions(const EditorModel& editor) {
  std::string types;
  // This call fills types, so it needs a statement of its own ahead of the sum that reads them.
  const std::string roots = ChildElements(editor, "", 0, types);
  return types + roots + Element("midiStruct", Element("name", "ms")) + "\n";
}

}  // namespace qvl::schema
