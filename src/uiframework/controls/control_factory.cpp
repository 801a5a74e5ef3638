#include "uiframework/controls/control_factory.h"

#include "uiframework/controls/arc_knob.h"
#include "uiframework/controls/bar_graph.h"
#include "uiframework/controls/bar_slider.h"
#include "uiframework/controls/buttons.h"
#include "uiframework/controls/combo.h"
#include "uiframework/controls/display.h"
#include "uiframework/controls/icon_list.h"
#include "uiframework/controls/keyboard.h"
#include "uiframework/controls/label.h"
#include "uiframework/controls/list.h"
#include "uiframework/controls/resource_proxy.h"
#include "uiframework/controls/scroll.h"
#include "uiframework/controls/setup_button.h"
#include "uiframework/controls/slider.h"
#include "uiframework/views/root_panel.h"

namespace qvl {
namespace {

constexpr CZelControlType kStandardControls[] = {
    CZelControlType::Of<CZelArcKnobControl>(),
    CZelControlType::Of<CZelBarGraphControl>(),
    CZelControlType::Of<CZelBarSliderControl>(),
    CZelControlType::Of<CZelComboControl>(),
    CZelControlType::Of<CZelDisplayControl>(),
    CZelControlType::Of<CZelIconListControl>(),
    CZelControlType::Of<CZelIncrementButtonControl>(),
    CZelControlType::Of<CZelKeyboardControl>(),
    CZelControlType::Of<CZelKnobControl>(),
    CZelControlType::Of<CZelLabelControl>(),
    CZelControlType::Of<CZelLatchButton>(),
    CZelControlType::Of<CZelListControl>(),
    CZelControlType::Of<CZelPanelButtonControl>(),
    CZelControlType::Of<CZelResourceProxyControl>(),
    CZelControlType::Of<CZelScrollButtonControl>(),
    CZelControlType::Of<CZelScrollControl>(),
    CZelControlType::Of<CZelSetupButtonControl>(),
    CZelControlType::Of<CZelSliderControl>(),
    CZelControlType::Of<CZelUnlatchButton>(),
};

const CZelControlFactory* currentFactory = nullptr;

}  // namespace

std::unique_ptr<CZelControl> CZelControlFactory::CreateFrom(std::span<const CZelControlType> types,
                                                            std::string_view typeName) {
  const auto found = std::ranges::find(types, typeName, &CZelControlType::name);
  return found == types.end() ? nullptr : found->create();
}

std::unique_ptr<CZelControl> CZelControlFactory::CreateControl(std::string_view typeName) const {
  return CreateFrom(kStandardControls, typeName);
}

std::unique_ptr<CZelRootPanel> CZelControlFactory::CreateRootPanel() const { return std::make_unique<CZelRootPanel>(); }

const CZelControlFactory& GetCurrentControlFactory() {
  static const CZelControlFactory standard;
  return currentFactory ? *currentFactory : standard;
}

void SetCurrentControlFactory(const CZelControlFactory* factory) { currentFactory = factory; }

}  // namespace qvl
