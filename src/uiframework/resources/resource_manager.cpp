/*
 * Turns the parsed definitions into named resources, one kind after another, and stores them in a
 * set for each kind. Convert() stops at the first definition that is wrong, and CreateResources()
 * then empties the sets, so callers find either everything or nothing.
 */
#include "uiframework/resources/resource_manager.h"

#include "general/process_wide.h"
#include "winui/text_out_window.h"

namespace qvl {

CZelResourceManager& CZelResourceManager::Instance() { return GT::ProcessWide<CZelResourceManager>(); }

template <typename T>
bool CZelResourceManager::Convert(const std::vector<CZelElementDefinition>& elements, const char* kind,
                                  const char* noun) {
  // A copy, because reading takes the known attributes out of the list. What is left afterwards
  // counts as unknown tags.
  for (CZelElementDefinition element : elements) {
    auto resource = std::make_unique<T>();
    if (!resource->ReadDefinition(element.attributes)) {
      GetTextOutWindow().Printf("Unable to convert %s %s %s to %s.\n", kind, noun, element.type.c_str(), kind);
      return false;
    }
    const std::string name = resource->GetName();
    if (ReportUnknownTags(element.attributes, kind + (' ' + name) + " unknown tags. : ")) return false;
    // Resources are held by pointer, so their addresses stay the same as the set grows and others
    // may keep plain pointers to them.
    if (!std::get<Set<T>>(sets_).try_emplace(name, std::move(resource)).second) {
      GetTextOutWindow().Printf("%s %s is duplicated.\n", kind, name.c_str());
      return false;
    }
  }
  return true;
}

// Bitmaps look up number tables, and text writers bitmaps.
bool CZelResourceManager::CreateResources(const CZelDefinitions& definitions) {
  const bool created = Convert<CZelIntegerTable>(definitions.numberTables, "numberTable", "definitions") &&
                       Convert<CZelBitmap>(definitions.bitmaps, "bitmap", "definition") &&
                       Convert<CZelTextWriter>(definitions.textWriters, "textWriter", "definition") &&
                       Convert<CZelStringTable>(definitions.stringTables, "stringTable", "definitions");
  if (!created) Release();
  return created;
}

}  // namespace qvl
