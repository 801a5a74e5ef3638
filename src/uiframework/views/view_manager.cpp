/*
 * Turns definitions into a tree of views for an instance, tears it down again, and stores window
 * positions and the wheel setting in the profile. ConvertPanel() walks the panel types recursively
 * and fills in macros at each level; only when a root panel's whole tree has been read does
 * CreateRootPanel() create it. CreateRootPanels() then hooks the views to the context's change
 * notices, and ReleaseContext() undoes this in reverse order.
 */
#include "uiframework/views/view_manager.h"

#include "general/numbers.h"
#include "general/profile.h"
#include "general/token_list.h"
#include "uiframework/controls/control_factory.h"

namespace qvl {
namespace {

constexpr char kWindowPositionSetting[] = "ViewObject/WindowPosition";
constexpr char kInvertWheelSetting[] = "View/InvertWheel";

// `element` names the panel's type, and its attributes are the macros of that type.
bool ConvertPanel(const CZelDefinitions& definitions, const CZelElementDefinition& element, CZelPanel& panel,
                  int depth) {
  const CZelTypeDefinition* type = FindTypeDefinition(definitions.panelTypes, element);
  if (!type) return LogFailure("Unable to find panel definition %s.\n", element.type);
  const auto resolve = [&](CZelAttributes& attributes) {
    return ResolveMacros(element.attributes, attributes) || LogFailure("Unable to resolve macros %s.\n", element.type);
  };

  // ReadDefinition() takes out the attributes it knows, so it gets a copy; the type itself may
  // serve other elements. Whatever remains afterwards is an unknown tag and fails the panel.
  CZelAttributes own = type->attributes;
  if (!resolve(own)) return false;
  if (!panel.ReadDefinition(own))
    return LogFailure("Unable to convert panel from element definitions %s.\n", type->type);
  if (ReportUnknownTags(own, "Panel " + panel.GetName() + " unknown tags. : ")) return false;

  for (CZelElementDefinition child : type->childElements) {
    // Resolved against this element's attributes first, for they become the macros of the child's
    // own type one level down.
    if (!resolve(child.attributes)) return false;
    if (!FindTypeDefinition(definitions.panelTypes, child))
      return LogFailure("Unable to find child panel type definition %s.\n", child.type);
    // The root is at depth 0. The limit ends the recursion when a type contains itself, directly
    // or through others.
    if (depth == kDeepestNesting ||
        !ConvertPanel(definitions, child, panel.AddPanel(std::make_unique<CZelNodePanel>()), depth + 1)) {
      return LogFailure("Unable to convert child panel definition %s to child panel.\n", child.type);
    }
  }

  for (CZelElementDefinition child : type->leafElements) {
    if (!resolve(child.attributes)) return false;
    std::unique_ptr<CZelControl> created = GetCurrentControlFactory().CreateControl(child.type);
    if (!created) return LogFailure("Unable to create child control %s.\n", child.type);
    // The panel owns the control before it is read, so a failure leaves nothing to free here.
    CZelControl& control = panel.AddControl(std::move(created));
    if (!control.ReadDefinition(child.attributes)) {
      return LogFailure("Unable to convert child control from element definitions %s.\n", child.type);
    }
    if (ReportUnknownTags(child.attributes, "Control " + control.GetName() + " unknown tags. : ")) return false;
  }
  return true;
}

bool CreateRootPanel(const CZelDefinitions& definitions, const CZelElementDefinition& element,
                     CZelModuleInstance& instance) {
  // Joins the list before it is converted. On failure the half-built panel stays there until
  // CreateRootPanels() drops all the views.
  CZelRootPanel& panel = *instance.views->rootPanels.emplace_back(GetCurrentControlFactory().CreateRootPanel());
  if (!ConvertPanel(definitions, element, panel, 0)) {
    return LogFailure("Unable to convert root panel definition %s to root panel.\n", element.type);
  }
  return panel.Create(instance, nullptr) || LogFailure("Unable to create root panel %s.\n", panel.GetName());
}

void CloseAll(const CZelViewContext& views) {
  // Loops that wait for the user are ended before the panels under them close. ForceClose() goes
  // to closed panels too, so that their conditions can't open them afterwards.
  if (std::ranges::any_of(views.rootPanels, &CZelView::IsOpen)) platform::GetDesktop().EndModalLoops();
  for (const auto& panel : views.rootPanels) panel->ForceClose();
}

}  // namespace

bool CZelViewManager::CreateRootPanels(const CZelDefinitions& definitions, CZelModuleInstance& instance) {
  // Has to be in place before any panel is created, since each view copies this pointer in
  // Create().
  instance.views = std::make_shared<CZelViewContext>();
  for (const CZelElementDefinition& element : definitions.rootPanels) {
    if (CreateRootPanel(definitions, element, instance)) continue;
    instance.views.reset();
    return false;
  }
  instance.context.SetViewRefresher([&views = *instance.views] { return NotifyValuesChanged(views); });
  return true;
}

void CZelViewManager::ReleaseContext(CZelModuleInstance& instance) {
  if (instance.views) CloseAll(*instance.views);
  // The refresher holds a plain reference to the views, so it goes before they do.
  instance.context.SetViewRefresher(nullptr);
  instance.views.reset();
}

CZelRootPanel* CZelViewManager::FindRootPanel(const CZelViewContext& views, std::string_view name) {
  const auto found = std::ranges::find(views.rootPanels, name, &CZelView::GetName);
  return found == views.rootPanels.end() ? nullptr : found->get();
}

bool CZelViewManager::NotifyValuesChanged(const CZelViewContext& views) {
  bool concerned = false;
  // The |= doesn't short-circuit, so every root panel hears of the change.
  for (const auto& panel : views.rootPanels) concerned |= panel->OnValuesChanged(CZelChanges::Current());
  return concerned;
}

// A count, then a name and two coordinates for each panel.
void LoadWindowPositions(const CZelViewContext& views) {
  const GT::CTokenList fields(GT::GetIniProfile().ReadString(kWindowPositionSetting, ""), ',');
  // One count, then three fields a panel: "2,main,10,20,tools,30,40" has 7 fields, and 7 % 3 = 1.
  // The count itself isn't compared, and names without a panel are skipped.
  if (fields.GetCount() % 3 != 1) return;
  const auto coordinate = [&](int field) { return std::clamp(GT::ParseInt(fields.GetToken(field)), -32767, 32767); };
  for (int field = 1; field < fields.GetCount(); field += 3) {
    if (CZelRootPanel* panel = CZelViewManager::FindRootPanel(views, fields.GetToken(field))) {
      panel->windowPosition = {coordinate(field + 1), coordinate(field + 2)};
    }
  }
}

void SaveWindowPositions(const CZelViewContext& views) {
  CloseAll(views);
  std::string text = std::to_string(views.rootPanels.size());
  for (const auto& panel : views.rootPanels) {
    text += GT::FormatString(",%s,%d,%d", panel->GetName().c_str(), panel->windowPosition.x, panel->windowPosition.y);
  }
  GT::GetIniProfile().WriteString(kWindowPositionSetting, views.rootPanels.empty() ? text + ',' : text);
}

bool& InvertWheelFlag() {
  static bool flag = false;
  return flag;
}

void LoadInvertWheelSetting() { InvertWheelFlag() = GT::GetIniProfile().ReadInt(kInvertWheelSetting, 0) != 0; }

void SaveInvertWheelSetting() { GT::GetIniProfile().WriteInt(kInvertWheelSetting, InvertWheelFlag()); }

}  // namespace qvl
