/*
 * Changes a setting when the button is released and shows the present one in the label. Both jobs
 * reach a MIDI endpoint through WithEndpoint, which calls back at most once, and not at all if the
 * number fits no endpoint. A chosen port is connected and then saved, while the wheel flag is
 * simply flipped.
 */
#include "uiframework/controls/setup_button.h"

#include "general/numbers.h"
#include "general/token_list.h"
#include "uiframework/midi/setup.h"
#include "uiframework/views/view_manager.h"
#include "winui/popup_menu.h"

namespace qvl {
namespace {

constexpr std::string_view kInput = "midiIn";
constexpr std::string_view kOutput = "midiOut";
constexpr std::string_view kWheel = "invertWheel";

}  // namespace

void CZelSetupButtonControl::WithEndpoint(const auto& use) {
  const auto pick = [&](auto& endpoints) {
    const size_t index = GT::ParseInt(arguments_);
    // A negative number turns into a huge size_t, so this one test covers both ends.
    if (index >= endpoints.size()) return;
    const CZelMidiConnection connection(GetInstance().midi);
    use(endpoints[index]);
  };
  if (function_ == kInput) pick(GetInstance().midi->inputs);
  if (function_ == kOutput) pick(GetInstance().midi->outputs);
}

bool CZelSetupButtonControl::ShowPortMenu(auto& endpoint) {
  const std::vector<std::string> ports = CZelMidiSetup::ListPorts(endpoint);
  const std::string current = CZelMidiSetup::GetConnectedName(endpoint);
  UL::CMenuItems items;
  for (const std::string& port : ports) items.push_back(UL::CMenuItem::Command(port, true, port == current));

  const int chosen = UL::CPopupMenu::TrackByIndex(items, -1, ToScreen({rect_.left, rect_.bottom}));
  // The control may have closed while the menu was up, so the choice counts only if it is still
  // open.
  if (chosen < 0 || !IsOpen()) return false;
  CZelMidiSetup::Instance().Connect(endpoint, ports[chosen]);
  CZelMidiSetup::SaveConnections(*GetInstance().midi);
  return true;
}

void CZelSetupButtonControl::UpdateFromValues() {
  CZelUnlatchButton::UpdateFromValues();
  if (function_ == kWheel) label_ = std::string("Flip Scroll Direction: ") + (InvertWheelFlag() ? "ON" : "OFF");
  WithEndpoint([this](const auto& endpoint) {
    // Arguments of "0,Keys" give "Keys: " and the port's name.
    label_ = GT::CTokenList(arguments_, ',').GetToken(1, function_ == kInput ? "MIDI Input" : "MIDI Output");
    label_ += ": " + CZelMidiSetup::GetConnectedName(endpoint);
  });
}

void CZelSetupButtonControl::OnRelease(const UL::CMouseEvent&) {
  if (!IsPointerInside()) return;
  bool changed = function_ == kWheel;
  if (changed) InvertWheelFlag() = !InvertWheelFlag();
  // The callback does not run for the wheel, whose change therefore stands.
  WithEndpoint([&](auto& endpoint) { changed = ShowPortMenu(endpoint); });
  if (!changed) return;

  // Without a value to set, the button has to refresh itself.
  if (GetValueRefCount() == 0) return Refresh();
  GetContext().SetNumber(GetValueRefBuffer(), 1, true);
  GetContext().ShowChanges();
}

}  // namespace qvl
