#pragma once

#include "host/plugin_instance.h"

namespace qvl::host {

// Plays the built-in piece on an open instance.
Audio PlayDemo(PluginInstance& instance);

}  // namespace qvl::host
