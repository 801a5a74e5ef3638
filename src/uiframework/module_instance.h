#pragma once

#include <memory>

#include "uiframework/buffers/module_context.h"

namespace qvl {

class CZelViewContext;
struct CZelMidiSet;

// What one plug-in instance owns in the framework. CZelFramework makes and destroys it.
struct CZelModuleInstance {
  CZelModuleContext context;
  // Shared with a connection that is in use.
  std::shared_ptr<CZelMidiSet> midi;
  // Shared with whichever of its windows is handling an event, since the host may close the instance beneath a menu.
  std::shared_ptr<CZelViewContext> views;
};

}  // namespace qvl
