// The menu, line edit and dialogs that Linux gets in place of the system's. Each answers the Desktop call of its name.
#pragma once

#include "platform/desktop.h"

namespace qvl::platform::widgets {

int TrackMenu(const std::vector<MenuEntry>& entries, Point position);
std::optional<std::string> EditLine(const LineEditOptions& options);
std::unique_ptr<LineEdit> OpenLineEdit(const LineEditOptions& options, std::function<void(int)> onKey);
BoxAnswer ShowMessageBox(const MessageBoxOptions& options);
void ShowAboutBox(WindowHandle owner, const std::string& title, const std::vector<std::string>& lines);
std::unique_ptr<ProgressWindow> OpenProgressWindow(WindowHandle owner, std::function<void()> onCancel);
std::vector<std::string> ChooseFiles(const FileChooserOptions& options);

}  // namespace qvl::platform::widgets
