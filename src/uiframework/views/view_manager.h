// Builds an instance's views from the definitions, and keeps the views' settings. Call with the UI lock held.
#pragma once

#include "uiframework/views/root_panel.h"

namespace qvl {

class CZelViewManager {
 public:
  // With the current control factory. False, with the reason logged and no views left, when a definition is wrong.
  static bool CreateRootPanels(const CZelDefinitions& definitions, CZelModuleInstance& instance);
  // Closes every window of the instance and lets go of its views.
  static void ReleaseContext(CZelModuleInstance& instance);

  static CZelRootPanel* FindRootPanel(const CZelViewContext& views, std::string_view name);
  // Shows the running change sequence to all root panels. True when any view was concerned.
  static bool NotifyValuesChanged(const CZelViewContext& views);
};

// The setting "ViewObject/WindowPosition". Saving closes the windows, to learn where they stand.
void LoadWindowPositions(const CZelViewContext& views);
void SaveWindowPositions(const CZelViewContext& views);

// The setting "View/InvertWheel", which turns the wheel round for all instances.
bool& InvertWheelFlag();
void LoadInvertWheelSetting();
void SaveInvertWheelSetting();

}  // namespace qvl
