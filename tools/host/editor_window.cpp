/*
 * Opens and reopens a plug-in's editor inside a given parent window, which is remembered for
 * Reopen.
 */
#include "host/editor_window.h"

#include <stdexcept>

namespace qvl::host {

void EditorWindow::Reopen() {
  instance_.Dispatch(vst::kCloseEditor);
  OpenEditor(parent_);
}

vst::EditorRect EditorWindow::OpenEditor(void* parent) {
  parent_ = parent;
  const vst::EditorRect* rect = nullptr;
  if (instance_.Dispatch(vst::kOpenEditor, 0, 0, parent)) instance_.Dispatch(vst::kGetEditorRect, 0, 0, &rect);
  // Still null if opening was refused, as the size is then not requested.
  if (!rect) throw std::runtime_error("The editor did not open");
  return *rect;
}

}  // namespace qvl::host
