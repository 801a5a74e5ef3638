#pragma once

#include <memory>

#include "host/plugin_instance.h"

namespace qvl::host {

// A top-level window with a plug-in's editor open inside it, for as long as the object lives. It belongs to the thread
// that made it.
class EditorWindow {
 public:
  static bool HasDisplay();

  // Throws std::runtime_error when there is no display or the editor does not open.
  explicit EditorWindow(const PluginInstance& instance);
  ~EditorWindow();

  // Runs the window for that long. False once the user has closed it.
  bool Run(int milliseconds);
  // Closes the editor and opens it again in the same window.
  void Reopen();

 private:
  struct Native;

  // The editor's size.
  vst::EditorRect OpenEditor(void* parent);

  const PluginInstance& instance_;
  std::unique_ptr<Native> native_;
  void* parent_ = nullptr;
};

}  // namespace qvl::host
