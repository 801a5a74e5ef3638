/*
 * Turns the type names of controls into objects, asking a table of the instrument's own classes
 * first and the base factory for a name that the table doesn't yield. One shared factory serves
 * callers and also supplies the root panels.
 */
#include "editor/control_factory.h"

#include "editor/controls/category_choosers.h"
#include "editor/controls/lfo.h"
#include "editor/controls/menus.h"
#include "editor/controls/meters.h"
#include "editor/controls/name_controls.h"
#include "editor/controls/parameter_controls.h"
#include "editor/controls/patch_list.h"
#include "editor/root_panel.h"

namespace qvl {
namespace {

constexpr CZelControlType kInstrumentControls[] = {
    CZelControlType::Of<CActionButtonControl>(),  CZelControlType::Of<CBarGraphControl>(),
    CZelControlType::Of<CBiasControl>(),          CZelControlType::Of<CCategoryControl>(),
    CZelControlType::Of<CCategoryPatchControl>(), CZelControlType::Of<CCcAssignControl>(),
    CZelControlType::Of<CEnvelopeControl>(),      CZelControlType::Of<CFadeRangeControl>(),
    CZelControlType::Of<CLfoControl>(),           CZelControlType::Of<CMenuButtonControl>(),
    CZelControlType::Of<CNeedleMeterControl>(),   CZelControlType::Of<CPatchBankNameControl>(),
    CZelControlType::Of<CPatchControl>(),         CZelControlType::Of<CPatchNameControl>(),
    CZelControlType::Of<CQorDisplayControl>(),    CZelControlType::Of<CRangeSliderControl>(),
    CZelControlType::Of<CRhythmKeyNameControl>(), CZelControlType::Of<CSwDisplayControl>(),
    CZelControlType::Of<CSwSliderControl>(),      CZelControlType::Of<CToneSelectButton>(),
    CZelControlType::Of<CWaveIdControl>(),
};

}  // namespace

std::unique_ptr<CZelControl> CControlFactory::CreateControl(std::string_view typeName) const {
  std::unique_ptr<CZelControl> control = CreateFrom(kInstrumentControls, typeName);
  // The move is needed because a unique_ptr can't be copied out of a local in a conditional
  // expression. The qualified call reaches the base class's version; an unqualified one would come
  // back here and recurse without end.
  return control ? std::move(control) : CZelControlFactory::CreateControl(typeName);
}

std::unique_ptr<CZelRootPanel> CControlFactory::CreateRootPanel() const { return std::make_unique<CRootPanel>(); }

const CControlFactory& GetControlFactory() {
  // Built on the first call and kept until static objects are destroyed, so callers may hold the
  // returned reference.
  static const CControlFactory factory;
  return factory;
}

}  // namespace qvl
