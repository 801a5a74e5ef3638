/*
 * Offers pop-up menus for MIDI controllers and for the editor's tools, and carries out the choice
 * once the menu returns. Both controls look up the controller map of their own instance, which may
 * be absent. The invisible control searches the open panels for the parameter under the pointer
 * and turns it into a record number, which is what the map learns or forgets.
 */
#include "editor/controls/menus.h"

#include <boost/range/adaptor/reversed.hpp>

#include "editor/conductor_link.h"
#include "editor/controls/parameter_controls.h"
#include "patches/bank_exchange.h"
#include "uiframework/controls/label.h"
#include "uiframework/views/root_panel.h"
#include "winui/popup_menu.h"

namespace qvl {
namespace {

using UL::CMenuItem;

constexpr int kNone = IControllerMap::kNone;

// Compared as whole names, so an element that is not listed stays assignable.
constexpr std::string_view kUnassignableNames[] = {
    "ctrlAssign1",  "ctrlAssign2",  "ctrlAssign3",  "ctrlAssign4",  "soundMode",    "patName",      "toneName",
    "bankId",       "patchId",      "patchManager", "velRangeL[0]", "velRangeL[1]", "velRangeL[2]", "velRangeL[3]",
    "velRangeU[0]", "velRangeU[1]", "velRangeU[2]", "velRangeU[3]", "keyRangeL[0]", "keyRangeL[1]", "keyRangeL[2]",
    "keyRangeL[3]", "keyRangeU[0]", "keyRangeU[1]", "keyRangeU[2]", "keyRangeU[3]",
};

// Null while the registry has no conductor for the view's instance.
IControllerMap* FindControllerMap(const CZelView& view) {
  IConductor* conductor = GetConductorRegistry().Find(&view.GetInstance());
  return conductor ? &conductor->controllerMap() : nullptr;
}

// Topmost first.
int FindAssignableIndex(const CZelPanel& panel, GT::CPoint point, const IControllerMap& map) {
  for (const auto& control : boost::adaptors::reverse(panel.GetControls())) {
    if (!control->HitTest(point) || !CCcAssignControl::IsAssignable(*control)) continue;
    // A control whose value has no record is passed over, and the search goes on beneath it.
    if (const int record = map.indexOfBuffer(&control->GetValueRefBuffer()); record != kNone) return record;
  }
  // Child panels are searched after the panel's own controls, and closed ones are left out with
  // all they contain.
  for (const auto& child : boost::adaptors::reverse(panel.GetPanels())) {
    if (!child->IsOpen()) continue;
    if (const int record = FindAssignableIndex(*child, point, map); record != kNone) return record;
  }
  return kNone;
}

}  // namespace

bool CCcAssignControl::IsAssignable(const CZelControl& control) {
  const std::string_view type = control.GetTypeName();
  if (type == CZelLabelControl::kTypeName || type == CQorDisplayControl::kTypeName) return false;
  // The switched types are accepted however many values they refer to. Other types need exactly
  // one.
  if (type == CSwSliderControl::kTypeName || type == CSwDisplayControl::kTypeName) return true;
  return control.GetValueRefCount() == 1 &&
         std::ranges::count(kUnassignableNames, control.GetValueRefBuffer().GetName()) == 0;
}

bool CCcAssignControl::OnMouse(const UL::CMouseEvent& event) {
  // An exact match: a right click with Shift or Ctrl is not taken here, which leaves the tool menu
  // its own combination.
  if (!event.IsPress() || event.modifiers != UL::kRightButton) return false;
  IControllerMap* map = FindControllerMap(*this);
  const int record = map ? FindAssignableIndex(GetRootPanel(), event.point, *map) : kNone;
  if (record == kNone) return false;
  GetRootPanel().KillFocus();

  // In the order of the menu's commands. Any other result changes nothing.
  enum Choice { kLearn, kForget };
  const int controller = map->controllerOf(record);
  const std::string forget =
      controller == kNone ? "Forget MIDI CC" : GT::FormatString("Forget MIDI CC #%d", controller);
  const int choice = UL::CPopupMenu::TrackByIndex(
      {CMenuItem::Command("Learn MIDI CC"), CMenuItem::Command(forget, controller != kNone)}, -1);
  if (choice == kLearn) map->setPendingLearn(record);
  if (choice == kForget) map->forgetController(record);
  return true;
}

// The menu takes the release that would end the press.
void CMenuButtonControl::OnPress(const UL::CMouseEvent& event) {
  // With action 0 the menu opens on the press, otherwise on a release inside the button.
  if (action_ != 0) return;
  ShowMenu(event);
  // A command may have closed the control while the menu ran.
  if (IsOpen()) EndPress();
}

void CMenuButtonControl::OnRelease(const UL::CMouseEvent& event) {
  if (action_ != 0 && IsPointerInside()) ShowMenu(event);
}

void CMenuButtonControl::ShowMenu(const UL::CMouseEvent& event) {
  // These count the commands without the separators, so the import is 2 although it stands fifth
  // in the list. A new command must be added at the same place in both.
  enum Choice { kZoom, kClearMapping, kImport, kExport, kValidate };
  // What the second value receives: 4 after an import, 5 after an export, 6 after a validation.
  constexpr int32_t kNumberOfImport = 4;

  IControllerMap* map = FindControllerMap(*this);
  UL::CMenuItems menu = {CMenuItem::Command("Zoom..."), CMenuItem::Separator(),
                         CMenuItem::Command("Clear MIDI Control Mapping", map && !map->isDefaultControllerMap())};
  // Exactly these three. Without them the menu ends at the mapping command, so no choice reaches
  // the bank commands.
  if (event.modifiers == (UL::kRightButton | UL::kShift | UL::kCtrl)) {
    menu.insert(menu.end(), {CMenuItem::Separator(), CMenuItem::Command("ImportBank TSV"),
                             CMenuItem::Command("ExportBank TSV"), CMenuItem::Command("ValidateBank")});
  }
  const int choice = UL::CPopupMenu::TrackByIndex(menu, -1);
  if (choice == kZoom) GetRootPanel().EnterZoomMode();
  if (choice == kClearMapping && map) map->resetControllers();
  if (choice == kImport) ImportBank(GetInstance(), true);
  if (choice == kExport) ExportBank(GetInstance(), true);
  if (choice == kValidate) ValidateBank(GetInstance(), true);
  // Checked after the command has run, since it may have closed the control.
  if (choice >= kImport && IsOpen() && GetValueRefCount() >= 2)
    WriteNumber(GetValueRefBuffer(1), kNumberOfImport + choice - kImport, true);
}

}  // namespace qvl
