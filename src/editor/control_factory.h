#pragma once

#include "uiframework/controls/control_factory.h"

namespace qvl {

// Makes the instrument's own controls, and leaves other names to the framework. Its root panels are CRootPanel.
class CControlFactory final : public CZelControlFactory {
 public:
  std::unique_ptr<CZelControl> CreateControl(std::string_view typeName) const override;
  std::unique_ptr<CZelRootPanel> CreateRootPanel() const override;
};

// The module makes it the current one before any instance is created.
const CControlFactory& GetControlFactory();

}  // namespace qvl
