#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "uiframework/controls/control.h"

namespace qvl {

// One row of a factory's table.
struct CZelControlType {
  template <typename T>
  static constexpr CZelControlType Of() {
    return {T::kTypeName, []() -> std::unique_ptr<CZelControl> { return std::make_unique<T>(); }};
  }

  std::string_view name;
  std::unique_ptr<CZelControl> (*create)();
};

// Makes the framework's standard controls by their type names, and root panels without windows.
class CZelControlFactory {
 public:
  virtual ~CZelControlFactory() = default;

  // Null for an unknown name.
  virtual std::unique_ptr<CZelControl> CreateControl(std::string_view typeName) const;
  virtual std::unique_ptr<CZelRootPanel> CreateRootPanel() const;

 protected:
  static std::unique_ptr<CZelControl> CreateFrom(std::span<const CZelControlType> types, std::string_view typeName);
};

// The factory that panels are built with: the framework's own unless another is set. Call with the UI lock held.
const CZelControlFactory& GetCurrentControlFactory();
void SetCurrentControlFactory(const CZelControlFactory* factory);

}  // namespace qvl
