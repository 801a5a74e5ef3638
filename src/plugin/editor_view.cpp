/*
 * Shows the instance's root panel inside the host's window and passes the host's keys on to it.
 * open() begins with a close, then finds the panel, ties it to the window and opens it; close()
 * undoes this, after a failed open too. rootPanel_ still points to the panel after a close, so
 * onKey() also asks whether it is open.
 */
#include "plugin/editor_view.h"

#include "general/app_info.h"
#include "uiframework/views/view_manager.h"
#include "winui/tip_bar.h"

namespace qvl {
namespace {

using namespace UL;

// A row gives the first host code, the length of the run and the first editor key: 24 to 33 are
// the ten pad digits.
constexpr KeyRun kHostKeys[] = {
    {1, 1, kKeyBackspace},   {2, 1, kKeyTab},          {4, 1, kKeyReturn},   {6, 1, kKeyEscape},
    {9, 1, kKeyEnd},         {10, 1, kKeyHome},        {11, 1, kKeyLeft},    {12, 1, kKeyUp},
    {13, 1, kKeyRight},      {14, 1, kKeyDown},        {15, 2, kKeyPageUp},  {22, 1, kKeyDelete},
    {24, 10, kKeyPad0},      {34, 1, kKeyPadMultiply}, {35, 1, kKeyPadPlus}, {37, 1, kKeyPadMinus},
    {38, 1, kKeyPadDecimal}, {39, 1, kKeyPadDivide},   {40, 12, kKeyF1},
};

// For the host's bits from the lowest up: shift, alternate, command and control.
constexpr Modifier kHostModifiers[] = {kShift, kAlt, kCtrl, kRightButton};

}  // namespace

// A virtual key in the table wins over the character. Modifiers 5, bits 0 and 2, become kShift and
// kCtrl; bits above the fourth are ignored.
CKeyEvent TranslateHostKey(CKeyEvent::Kind kind, const HostKey& key) {
  CKeyEvent event{kind, FindKeyCode(kHostKeys, key.virtualKey).value_or(key.character)};
  for (size_t bit = 0; bit < std::size(kHostModifiers); ++bit) {
    if (key.modifiers >> bit & 1) event.modifiers |= kHostModifiers[bit];
  }
  return event;
}

bool CVst2View::open(platform::WindowHandle hostWindow) {
  close();
  rootPanel_ = FindPanel();
  if (!rootPanel_) return false;
  rootPanel_->SetHost(hostWindow, [this, hostWindow](GT::CSize size) {
    if (!askHostToResize_(size)) platform::GetDesktop().ResizeHostWindow(hostWindow, size);
  });
  rootPanel_->PrepareOpen();
  // PrepareOpen() returns nothing here, so a failure shows only in the panel's state.
  if (!rootPanel_->IsOpen()) {
    close();
    return false;
  }
  rootPanel_->SetActive(true);
  GT::GetAppInfo().mainWindow = platform::GetDesktop().FindHostMainWindow(hostWindow);
  return GetTipBar().Create();
}

void CVst2View::close() {
  if (!rootPanel_) return;
  if (rootPanel_->IsOpen()) {
    platform::GetDesktop().EndModalLoops();
    rootPanel_->SetActive(false);
    // Left open, a modal frame would keep the host's windows disabled.
    for (const auto& panel : instance_.views->rootPanels) {
      if (panel.get() != rootPanel_ && panel->IsOpen() && panel->IsModal()) panel->RequestClose();
    }
  }
  rootPanel_->ForceClose();
  // The resize callback holds this view, which the panel may outlive, so it is taken back.
  rootPanel_->SetHost(nullptr, nullptr);
}

CRootPanel* CVst2View::FindPanel() const {
  return dynamic_cast<CRootPanel*>(CZelViewManager::FindRootPanel(*instance_.views, kMainPanelName));
}

// Many hosts make their window from this before they ask the editor to open, so the panel is found for it if need be.
const vst::EditorRect* CVst2View::getRect() {
  const CRootPanel* panel = rootPanel_ ? rootPanel_ : FindPanel();
  if (!panel) return nullptr;
  const GT::CSize size = panel->ZoomSize(panel->GetRect().GetSize());
  // top and left stay 0. The host gets a pointer to this member, which the next call overwrites.
  rect_ = {.bottom = static_cast<int16_t>(size.cy), .right = static_cast<int16_t>(size.cx)};
  return &rect_;
}

bool CVst2View::onKey(CKeyEvent::Kind kind, const HostKey& key) {
  // Holds the views until the key is handled, even if the instance lets go of them meanwhile.
  const std::shared_ptr<CZelViewContext> keep = instance_.views;
  return rootPanel_ && rootPanel_->IsOpen() && rootPanel_->OnKey(TranslateHostKey(kind, key));
}

}  // namespace qvl
