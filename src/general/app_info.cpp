#include "general/app_info.h"

#include "general/plugin_strings.h"

namespace qvl::GT {

std::string GetVersionString(std::string_view name) {
  constexpr std::pair<std::string_view, const char*> kStrings[] = {
      {"FileDescription", PluginStrings::kProductName},
      {"FileVersion", "1.0.5"},
      {"ProductVersion", "1.0.5.0"},
      {"LegalCopyright", "Copyright (C) Morvel Cloud"},
  };
  for (const auto& [key, text] : kStrings) {
    if (key == name) return text;
  }
  return {};
}

CAppInfo& GetAppInfo() {
  static CAppInfo info;
  return info;
}

}  // namespace qvl::GT
