#pragma once

#include <string>
#include <vector>

#include "uiframework/module_instance.h"

namespace qvl {

// Everything that exists once for the library and not for each instance: settings, folders, fonts, definitions,
// messages, script functions and the timer. Call with the UI lock held.
class CModuleB {
 public:
  static CModuleB& Instance();

  // The first user loads the module and the last unloads it. A failure leaves nothing behind and is not counted, so the
  // next instance tries again.
  bool retain();
  void release();

  // Null when the definitions do not make an instance.
  CZelModuleInstance* createInstance();
  void destroyInstance(CZelModuleInstance* instance);

 private:
  bool load();
  void unload();
  void RegisterFonts(const std::string& folder);

  int users_ = 0;
  std::vector<std::string> fontFiles_;
};

}  // namespace qvl
