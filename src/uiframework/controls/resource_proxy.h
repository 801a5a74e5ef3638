#pragma once

#include <map>
#include <tuple>

#include "uiframework/controls/control.h"
#include "uiframework/resources/text_writer.h"

namespace qvl {

// An invisible control of a root panel that holds named lists of bitmaps, text writers and colours. One expression
// picks the current entry of all of them, so one value can restyle many controls.
class CZelResourceProxyControl final : public CZelControl {
 public:
  static constexpr std::string_view kTypeName = "resourceProxy";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo&) override {}
  void UpdateFromValues() override;

  // From now on `user` follows the list. False when there is no list of that kind and name.
  template <typename T>
  bool AddUser(const std::string& listName, T& user);

 private:
  template <typename T>
  struct List {
    std::vector<T> entries;
    std::vector<T*> users;
  };
  template <typename T>
  using Lists = std::map<std::string, List<T>>;

  template <typename T>
  attr::Rule ListRule(std::string_view tag, const char* badEntry);

  CZelExpression index_;
  std::tuple<Lists<CZelBitmap*>, Lists<CZelTextWriter*>, Lists<GT::CColor>> lists_;
};

}  // namespace qvl
