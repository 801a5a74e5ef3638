#include "uiframework/definitions/definition_reader.h"

#include <algorithm>

#include "winui/text_out_window.h"

namespace qvl {
namespace {

constexpr std::string_view kOwnVariants[] = {"win", "win-pi", "pi", "_vst", "vst2", "_au", "_aax", "jfv", "_dsp"};

constexpr struct {
  std::string_view tag;
  std::vector<CZelElementDefinition> CZelDefinitions::*list;
} kElementKinds[] = {
    {"struct", &CZelDefinitions::rootStructs},       {"midiStruct", &CZelDefinitions::midiStructs},
    {"midiIn", &CZelDefinitions::midiInputs},        {"midiOut", &CZelDefinitions::midiOutputs},
    {"panel", &CZelDefinitions::rootPanels},         {"bitmap", &CZelDefinitions::bitmaps},
    {"textWriter", &CZelDefinitions::textWriters},   {"stringTable", &CZelDefinitions::stringTables},
    {"numberTable", &CZelDefinitions::numberTables},
};

class CZelTagReader {
 public:
  explicit CZelTagReader(std::string_view text) : rest_(text) {}

  // The next element's name without its suffix, or nothing at the end. Elements for other builds are skipped.
  std::string_view NextTag() {
    while (true) {
      ReadTagText();
      const size_t hyphen = currentTag_.find('-');
      if (hyphen == currentTag_.npos || std::ranges::count(kOwnVariants, currentTag_.substr(hyphen + 1))) {
        return currentTag_.substr(0, hyphen);
      }
      ReadBody();
    }
  }

  // Everything up to the matching close tag, or the end, without comments.
  std::string ReadBody() {
    std::string body;
    for (int depth = 0;;) {
      body += TakeUpTo("<");
      if (rest_.starts_with("!--")) {
        TakeUpTo("-->");
        continue;
      }
      if (rest_.find('>') == rest_.npos) {
        rest_ = {};
        return body;
      }
      const std::string_view tag = TakeUpTo(">");
      if (tag == currentTag_) ++depth;
      if (tag.starts_with('/') && tag.substr(1) == currentTag_ && depth-- == 0) return body;
      body.append(1, '<').append(tag).append(1, '>');
    }
  }

 private:
  std::string_view TakeUpTo(std::string_view mark) {
    const std::string_view taken = rest_.substr(0, rest_.find(mark));
    rest_.remove_prefix(std::min(taken.size() + mark.size(), rest_.size()));
    return taken;
  }

  void ReadTagText() {
    do {
      TakeUpTo("<");
      currentTag_ = TakeUpTo(rest_.starts_with("!--") ? "-->" : ">");
    } while (currentTag_.starts_with("?xml") || currentTag_.starts_with("!--"));
  }

  std::string_view rest_;
  std::string_view currentTag_;
};

void AddChild(CZelElementDefinition& element, std::string_view tag, std::string body) {
  if (tag == "type") {
    element.type = std::move(body);
  } else {
    element.attributes.push_back({std::string(tag), std::move(body)});
  }
}

}  // namespace

CZelElementDefinition ReadElementDefinition(std::string_view body) {
  CZelElementDefinition element;
  CZelTagReader reader(body);
  for (std::string_view tag; !(tag = reader.NextTag()).empty();) AddChild(element, tag, reader.ReadBody());
  return element;
}

CZelTypeDefinition ReadTypeDefinition(std::string_view body) {
  CZelTypeDefinition type;
  CZelTagReader reader(body);
  for (std::string_view tag; !(tag = reader.NextTag()).empty();) {
    if (tag == "struct" || tag == "panel") {
      type.childElements.push_back(ReadElementDefinition(reader.ReadBody()));
    } else if (tag == "value" || tag == "control") {
      type.leafElements.push_back(ReadElementDefinition(reader.ReadBody()));
    } else {
      AddChild(type, tag, reader.ReadBody());
    }
  }
  return type;
}

bool ReadDefinitions(std::string_view text, CZelDefinitions& definitions) {
  CZelTagReader reader(text);
  for (std::string_view tag; !(tag = reader.NextTag()).empty();) {
    const auto* kind = std::ranges::find_if(kElementKinds, [&](const auto& row) { return row.tag == tag; });
    if (kind != std::end(kElementKinds)) {
      (definitions.*kind->list).push_back(ReadElementDefinition(reader.ReadBody()));
    } else if (tag == "structType" || tag == "panelType") {
      (tag == "structType" ? definitions.structTypes : definitions.panelTypes)
          .push_back(ReadTypeDefinition(reader.ReadBody()));
    } else if (tag != "script" && tag != "/script") {
      GetTextOutWindow().Printf("Unknown tag. : %s\n", std::string(tag).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace qvl
