#include "general/profile.h"

#include "general/numbers.h"
#include "platform/settings.h"

namespace qvl::GT {

std::string CIniProfile::ReadString(const std::string& name, const std::string& defaultText) const {
  return platform::ReadSetting(product_, name).value_or(defaultText);
}

void CIniProfile::WriteString(const std::string& name, const std::string& text) const {
  platform::WriteSetting(product_, name, text);
}

int32_t CIniProfile::ReadInt(const std::string& name, int32_t defaultValue) const {
  return ParseInt(ReadString(name, std::to_string(defaultValue)));
}

CIniProfile& GetIniProfile() {
  static CIniProfile profile;
  return profile;
}

}  // namespace qvl::GT
