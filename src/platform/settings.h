// Texts that outlive the process, kept for the current user: in the registry on Windows, in one file under
// $XDG_CONFIG_HOME on Linux. `product` is a path such as "Vendor/Product", and `name` one such as "View/InvertWheel".
#pragma once

#include <optional>
#include <string>

namespace qvl::platform {

std::optional<std::string> ReadSetting(const std::string& product, const std::string& name);
// A failure leaves the store as it was.
void WriteSetting(const std::string& product, const std::string& name, const std::string& text);

}  // namespace qvl::platform
