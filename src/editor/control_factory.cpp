#include "editor/control_factory.h"

#include <initializer_list>

#include "editor/root_panel.h"

namespace qvl {
namespace {

// One CZelControlType::Of<Class>() for each of the instrument's controls.
constexpr std::initializer_list<CZelControlType> kInstrumentControls = {};

}  // namespace

std::unique_ptr<CZelControl> CControlFactory::CreateControl(std::string_view typeName) const {
  std::unique_ptr<CZelControl> control = CreateFrom(kInstrumentControls, typeName);
  return control ? std::move(control) : CZelControlFactory::CreateControl(typeName);
}

std::unique_ptr<CZelRootPanel> CControlFactory::CreateRootPanel() const { return std::make_unique<CRootPanel>(); }

const CControlFactory& GetControlFactory() {
  static const CControlFactory factory;
  return factory;
}

}  // namespace qvl
