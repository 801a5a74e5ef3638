#pragma once

#include <string>

#include "host/plugin_instance.h"

namespace qvl::host {

// A tour of the factory sounds, whose state chunks lie in the folder. Throws std::runtime_error.
Audio PlayDemo(PluginInstance& instance, const std::string& patchFolder);

}  // namespace qvl::host
