#pragma once

#include "uiframework/controls/pop_control.h"
#include "winui/popup_menu.h"

namespace qvl {

// Pops up a menu of all the texts of its value. Its button stands at the right unless the definition says otherwise.
class CZelComboControl : public CZelSinglePopControl {
 public:
  static constexpr std::string_view kTypeName = "combo";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;

  // No more than its string table has.
  int32_t GetCount() override;
  // Even an unchanged index is written.
  void SetIndex(int32_t index, bool) override { WriteIndex(GetValueRefBuffer(), index, true); }

 protected:
  void OnPop() override;
  UL::CMenuItems BuildMenu();

 private:
  bool CheckDivisions() const;

  std::string divisionDelimiter_;
  int32_t divisionItemOffset_ = 0;
  const CZelStringTable* divisions_ = nullptr;
};

}  // namespace qvl
