/*
 * Builds the structs of a module context from the definitions. Each root element is matched with
 * its type, its macros are resolved, and its children and values are converted recursively into
 * one content struct, which is then copied for each element of an array. Names and ranges are read
 * last, because a struct without a size takes that of its content. Attributes still in a list
 * after reading are reported as unknown. The first failure ends the build, and each level on the
 * way out logs its own message.
 */
#include "uiframework/buffers/context_builder.h"

#include <utility>

#include "uiframework/definitions/attribute_reader.h"

namespace qvl {
namespace {

using Structs = std::vector<std::unique_ptr<CZelStruct>>;

// Leftover attributes alone do not stop the build; the result of ReportUnknownTags decides.
bool HasUnknownTags(const CZelAttributes& leftOver, const std::string& kind, const std::string& name) {
  return !leftOver.empty() && ReportUnknownTags(leftOver, kind + " contains unknown tags. : " + name + " : ");
}

// Each repeated address makes one more element of an array. The first stays in the list.
std::vector<std::string> TakeExtraAddresses(CZelAttributes& attributes, std::string_view tag) {
  std::vector<std::string> extras;
  bool seen = false;
  for (auto attribute = attributes.begin(); attribute != attributes.end();) {
    // `seen` changes only on a matching tag, because the exchange is not reached for others. The
    // first match is therefore skipped and later ones are taken out.
    if (attribute->tag != tag || !std::exchange(seen, true)) {
      ++attribute;
      continue;
    }
    extras.push_back(std::move(attribute->text));
    // `erase` returns the next attribute, so this path must not advance the iterator as well.
    attribute = attributes.erase(attribute);
  }
  return extras;
}

// The attributes of one element of an array, or of something that is no array when there are no extra addresses.
CZelAttributes ForElement(CZelAttributes attributes, const std::vector<std::string>& extraAddresses, size_t index) {
  if (extraAddresses.empty()) return attributes;
  for (auto& [tag, text] : attributes) {
    // Element 0 is numbered too: "tone" with two extra addresses becomes tone[0], tone[1] and
    // tone[2].
    if (tag == "name") text += '[' + std::to_string(index) + ']';
  }
  if (index == 0) return attributes;
  std::erase_if(attributes, [](const CZelAttribute& attribute) { return attribute.tag == "address"; });
  // The first address stayed in the list for element 0, so element 1 takes extra address 0.
  attributes.push_back({"address", extraAddresses[index - 1]});
  return attributes;
}

// Gives a struct its name and range.
class HeadReader final : public IZelErrorSource {
 public:
  // `address` and `size` come in as defaults and are overwritten by the attributes that are
  // present; an empty address text keeps the default.
  bool Read(CZelAttributes& attributes, int32_t address, int32_t size, CZelStruct& target) {
    const auto readAddress = [&](const std::string& text) { return text.empty() || ParseAddress(text, address); };
    const auto readSize = [&](const std::string& text) { return ParseAddress(text, size); };
    // The name is read on its own first, so that errors in the address or size can already show
    // it.
    ReadAttributes(attributes, *this, {attr::Text("name", name_)});
    if (!ReadAttributes(attributes, *this,
                        {attr::Check("address", readAddress, "Struct address is invalid."),
                         attr::Check("size", readSize, "Struct size is invalid.")})) {
      return false;
    }
    // Added in 64 bits, as the sum might not fit into 32.
    if (int64_t{address} + size > 1 << 30) return ReportError("Struct size is invalid.");
    target.SetName(name_);
    target.SetRange({address, address + size});
    return true;
  }

 private:
  std::string DescribeForErrors() const override { return name_; }

  std::string name_;
};

// The default begin of the next struct. It follows the sibling added last, which need not be the
// one that reaches furthest.
int32_t EndOfLast(const Structs& structs) { return structs.empty() ? 0 : structs.back()->GetRange().end; }

// The default size of a struct: the furthest end among its children and values, or 0 when it is
// empty.
int32_t SizeOfContent(const CZelStruct& content) {
  int32_t size = 0;
  for (const auto& child : content.GetChildren()) size = std::max(size, child->GetRange().end);
  for (const CZelValue& value : content.GetValues()) size = std::max(size, value.GetRange().end);
  return size;
}

bool ConvertValues(CZelElementDefinition element, CZelStruct& leaf) {
  const std::vector<std::string> extraAddresses = TakeExtraAddresses(element.attributes, "address");
  for (size_t index = 0; index <= extraAddresses.size(); ++index) {
    CZelElementDefinition own{element.type, ForElement(element.attributes, extraAddresses, index)};
    // A value without an address follows the one added before it, so the order of the definitions
    // determines the layout.
    auto definition = ReadValueDefinition(own, leaf.IsLeaf() ? leaf.GetValues().back().GetRange().end : 0);
    if (!definition) return LogFailure("Unable convert child values from element definitions. : %s\n", element.type);
    if (HasUnknownTags(own.attributes, "Value", element.type)) return false;
    leaf.AddValue(CZelValue(std::make_shared<CZelValueDefinition>(std::move(*definition))));
  }
  return true;
}

// Keeps only a view of the struct types, so the definitions must outlive it.
class StructConverter {
 public:
  explicit StructConverter(const CZelDefinitions& definitions) : types_(definitions.structTypes) {}

  // Appends one struct, or the elements of an array. Depth 0 is a root.
  bool Convert(CZelElementDefinition element, int depth, Structs& siblings) const {
    const CZelTypeDefinition* type = FindTypeDefinition(types_, element);
    if (!type) return LogFailure("Unable to find struct type definition. : %s\n", element.type);
    // A copy, because macros are resolved in it and the type may serve other elements.
    CZelAttributes head = type->attributes;
    const auto address = std::ranges::find(head, "address", &CZelAttribute::tag);
    // If the type's address is "$pos", the element supplies it under the tag "pos", and repeats of
    // that tag make the array. This has to be settled before ResolveMacros works on `head`.
    const bool isMacro = address != head.end() && address->text.starts_with('$');
    const auto extraAddresses = TakeExtraAddresses(element.attributes, isMacro ? address->text.substr(1) : "address");
    if (!ResolveMacros(element.attributes, head)) return LogFailure("Unable to resolve macros. : %s\n", element.type);

    // Built once for all elements of an array. The copies need no adjusting, since ranges inside
    // are relative to the parent.
    CZelStruct content;
    if (!ConvertChildren(*type, element, depth, content) || !ConvertLeaves(*type, element, depth, content))
      return false;

    for (size_t index = 0; index <= extraAddresses.size(); ++index) {
      CZelAttributes own = ForElement(head, extraAddresses, index);
      auto copy = std::make_unique<CZelStruct>(content);
      if (!HeadReader().Read(own, EndOfLast(siblings), SizeOfContent(content), *copy)) {
        return LogFailure("Unable convert struct from element definitions. : %s\n", type->type);
      }
      if (HasUnknownTags(own, "Struct type", type->type)) return false;
      siblings.push_back(std::move(copy));
    }
    return true;
  }

 private:
  bool ConvertChildren(const CZelTypeDefinition& type, const CZelElementDefinition& element, int depth,
                       CZelStruct& content) const {
    Structs children;
    for (CZelElementDefinition child : type.childElements) {
      // The child sees the attributes of the element that contains it, which passes macro
      // arguments down one level at a time.
      if (!ResolveMacros(element.attributes, child.attributes))
        return LogFailure("Unable to resolve macros. : %s\n", element.type);
      if (!FindTypeDefinition(types_, child))
        return LogFailure("Unable to find child struct type definition : %s\n", child.type);
      // Below the root a type holds either structs or values; a root with values is refused in
      // ConvertLeaves.
      if (depth > 0 && !type.leafElements.empty())
        return LogFailure("Struct type can not have both structs and values. : %s\n", type.type);
      // The depth limit also ends the recursion for a type that contains itself.
      if (depth == kDeepestNesting || !Convert(child, depth + 1, children)) {
        return LogFailure("Unable to convert child struct definition : %s\n", child.type);
      }
    }
    for (auto& child : children) content.AddChild(std::move(child));
    return true;
  }

  static bool ConvertLeaves(const CZelTypeDefinition& type, const CZelElementDefinition& element, int depth,
                            CZelStruct& content) {
    for (CZelElementDefinition value : type.leafElements) {
      if (!ResolveMacros(element.attributes, value.attributes))
        return LogFailure("Unable to resolve macros. : %s\n", element.type);
      if (depth == 0) return LogFailure("Root struct or node struct can not have child values. : %s\n", type.type);
      if (!ConvertValues(std::move(value), content)) return false;
    }
    return true;
  }

  std::span<const CZelTypeDefinition> types_;
};

}  // namespace

// Roots added before a failure stay in the context, so a false return does not mean that it is
// unchanged.
bool BuildModuleContext(const CZelDefinitions& definitions, CZelModuleContext& context) {
  for (const CZelElementDefinition& element : definitions.rootStructs) {
    Structs contents;
    if (!StructConverter(definitions).Convert(element, 0, contents)) {
      return LogFailure("Unable to convert root struct definition %s to root struct.\n", element.type);
    }
    for (const auto& content : contents) {
      auto root = std::make_unique<CZelRootStruct>(context, *content);
      // A root has no parent. It gets its defaults once attached and joins the context only after
      // that.
      if (!root->Attach(nullptr)) return LogFailure("Unable to create root struct %s.\n", root->GetName());
      root->SetDefaults();
      context.AddRootStruct(std::move(root));
    }
  }
  for (CZelElementDefinition element : definitions.midiStructs) {
    CZelStruct head;
    // A MIDI struct has no type to look up and no content, hence the zero defaults for address and
    // size.
    if (!HeadReader().Read(element.attributes, 0, 0, head)) {
      return LogFailure("Unable to convert MIDI struct definition %s to MIDI struct.\n", element.type);
    }
    if (HasUnknownTags(element.attributes, "MIDI", head.GetName())) return false;
    context.AddMidiStruct(std::make_unique<CZelMidiStruct>(context, head));
  }
  // This comes after all structs are in place and the roots have their defaults, which would
  // otherwise overwrite what is restored.
  context.RestoreStoredValues();
  return true;
}

}  // namespace qvl
