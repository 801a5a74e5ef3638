#include "uiframework/definitions/element_definition.h"

#include <algorithm>

#include "winui/text_out_window.h"

namespace qvl {

const CZelTypeDefinition* FindTypeDefinition(std::span<const CZelTypeDefinition> types,
                                             const CZelElementDefinition& element) {
  const auto found = std::ranges::find(types, element.type, &CZelTypeDefinition::type);
  return found == types.end() ? nullptr : &*found;
}

bool ResolveMacros(const CZelAttributes& macros, CZelAttributes& attributes) {
  for (auto& [tag, text] : attributes) {
    bool replaced = false;
    for (size_t at = text.find('$'); at != text.npos; at = text.find('$', at)) {
      const std::string_view rest = std::string_view(text).substr(at + 1);
      const auto macro = std::ranges::find_if(macros, [&](const CZelAttribute& m) { return rest.starts_with(m.tag); });
      if (macro == macros.end()) {
        if (!replaced) return false;
        ++at;
        continue;
      }
      text.replace(at, macro->tag.size() + 1, macro->text);
      at += macro->text.size();
      replaced = true;
    }
  }
  return true;
}

bool LogFailure(std::string_view line, std::string_view name) {
  GetTextOutWindow().Write(GT::ReplaceAll(line, "%s", name));
  return false;
}

bool ReportUnknownTags(const CZelAttributes& leftOver, const std::string& heading) {
  if (leftOver.empty()) return false;
  std::string line = heading;
  for (const CZelAttribute& attribute : leftOver) line += attribute.tag + ", ";
  GetTextOutWindow().Write(line + '\n');
  return true;
}

}  // namespace qvl
