#pragma once

#include <functional>

#include "editor/root_panel.h"
#include "plugin/host_interface.h"

namespace qvl {

// A key as the host reports it, in the three arguments of its call.
struct HostKey {
  int32_t character;
  int32_t virtualKey;
  int32_t modifiers;
};

UL::CKeyEvent TranslateHostKey(UL::CKeyEvent::Kind kind, const HostKey& key);

// The editor as the host sees it: the instance's root panel "main", inside a window of the host's. Call with the UI
// lock held. The instance must outlive it.
class CVst2View {
 public:
  // `askHostToResize` says whether the host has made room for the new size itself.
  CVst2View(CZelModuleInstance& instance, std::function<bool(GT::CSize)> askHostToResize)
      : instance_(instance), askHostToResize_(std::move(askHostToResize)) {}
  ~CVst2View() { close(); }
  CVst2View(const CVst2View&) = delete;
  CVst2View& operator=(const CVst2View&) = delete;

  // False when the definitions have no such panel or its window cannot be made.
  bool open(platform::WindowHandle hostWindow);
  // Cancels whatever waits for the user, and ends every edit.
  void close();

  // The zoomed size, which the editor has whether or not it is open. Null when the definitions have no such panel.
  const vst::EditorRect* getRect();
  // Whether a view took the key.
  bool onKey(UL::CKeyEvent::Kind kind, const HostKey& key);

 private:
  CRootPanel* FindPanel() const;

  CZelModuleInstance& instance_;
  std::function<bool(GT::CSize)> askHostToResize_;
  CRootPanel* rootPanel_ = nullptr;
  vst::EditorRect rect_{};
};

}  // namespace qvl
