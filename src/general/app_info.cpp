/*
 * Fetches version texts from the platform and builds one shared CAppInfo on first use.
 */
#include "general/app_info.h"

#include "platform/system.h"

namespace qvl::GT {

std::string GetVersionString(std::string_view name) { return platform::OwnVersionString(name); }

CAppInfo& GetAppInfo() {
  static CAppInfo info;
  return info;
}

}  // namespace qvl::GT
