#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <type_traits>

#include "uiframework/resources/text_writer.h"

namespace qvl {

// The process's bitmaps, text writers, string tables and number tables. Call with the UI lock held.
class CZelResourceManager {
 public:
  static CZelResourceManager& Instance();

  // False, with the reason logged and nothing left, when a definition is wrong.
  bool CreateResources(const CZelDefinitions& definitions);
  void Release() { sets_ = {}; }

  // Null when there is no resource of that kind and name.
  template <typename T>
  T* Find(std::string_view name) const {
    const auto& set = std::get<Set<std::remove_const_t<T>>>(sets_);
    const auto found = set.find(name);
    return found == set.end() ? nullptr : found->second.get();
  }

 private:
  template <typename T>
  using Set = std::map<std::string, std::unique_ptr<T>, std::less<>>;

  template <typename T>
  bool Convert(const std::vector<CZelElementDefinition>& elements, const char* kind, const char* noun);

  std::tuple<Set<CZelIntegerTable>, Set<CZelBitmap>, Set<CZelTextWriter>, Set<CZelStringTable>> sets_;
};

template <typename T>
T* FindResource(std::string_view name) {
  return CZelResourceManager::Instance().Find<T>(name);
}

namespace attr {

// The attribute names a resource of the pointer's kind.
template <typename T>
Rule Resource(std::string_view tag, T*& resource, std::string_view message) {
  return Check(
      tag, [&resource](const std::string& name) { return (resource = FindResource<T>(name)) != nullptr; }, message);
}

// The same, where an empty text means none.
template <typename T>
Rule OptionalResource(std::string_view tag, T*& resource, std::string_view message) {
  return Check(
      tag, [&resource](const std::string& name) { return (resource = FindResource<T>(name)) || name.empty(); },
      message);
}

}  // namespace attr

}  // namespace qvl
