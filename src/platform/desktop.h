// Everything that needs a display: windows, the pointer, menus, the line edit and dialogs. Call with the UI lock held;
// the calls that wait for the user release it meanwhile. Without a display they answer as if the user had cancelled.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/window.h"

namespace qvl::platform {

enum class PointerShape { kArrow, kWait, kText, kCross, kUpDown, kLeftRight, kMove, kHand, kPencil, kForbidden };

struct MenuEntry {
  enum class Kind { kCommand, kSubmenu, kSeparator };

  Kind kind = Kind::kCommand;
  std::string text;
  int command = -1;
  bool enabled = true;
  bool checked = false;
  bool current = false;  // Shown with a bullet.
  std::vector<MenuEntry> submenu;
};

struct LineEditOptions {
  WindowHandle owner = nullptr;
  Rect area;  // On the screen for a popup, which grows to fit its text; in the owner for a child.
  std::string text;
  int selectionStart = 0;  // In characters. An end of -1 is the end of the text.
  int selectionEnd = -1;
  FontStyle font;
  bool inputMethod = false;
  bool password = false;
};

// A line edit that stays in its parent window.
class LineEdit {
 public:
  virtual ~LineEdit() = default;
  virtual void TakeFocus() = 0;
  virtual void Select(int start, int end) = 0;
  virtual std::string Text() const = 0;
};

enum class BoxButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class BoxIcon { kNone, kInformation, kQuestion, kWarning, kError };
enum class BoxAnswer { kOk, kCancel, kYes, kNo };

struct MessageBoxOptions {
  WindowHandle owner = nullptr;
  std::string title;
  std::string text;
  BoxButtons buttons = BoxButtons::kOk;
  BoxIcon icon = BoxIcon::kNone;
};

struct FileChooserOptions {
  enum class Mode { kOpen, kOpenMany, kSave };
  struct Filter {
    std::string description;
    std::string patterns;  // Separated by ';'.
  };

  WindowHandle owner = nullptr;
  Mode mode = Mode::kOpen;
  std::string title;
  std::string folder;  // With '/' as the separator, also at its end.
  std::string fileName;
  std::string defaultExtension;  // With its dot.
  std::vector<Filter> filters;
};

// A dialog with a line of text, a bar and a Cancel button. It lives on Desktop::PumpMessages().
class ProgressWindow {
 public:
  struct State {
    std::string title;
    std::string message;
    int range = 0;
    int position = 0;
    bool cancelShown = false;

    friend bool operator==(const State&, const State&) = default;
  };

  virtual ~ProgressWindow() = default;
  virtual void Update(const State& state) = 0;
};

struct TipStyle {
  FontStyle font;
  Color text;
  Color background;
  Color border;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Null when the window cannot be made. The listener must outlive it.
  virtual std::unique_ptr<Window> OpenWindow(const WindowOptions& options, WindowListener& listener) = 0;
  virtual Size ScreenSize() = 0;
  // The part of the monitor nearest to a point that windows may use, and whether the point is on that monitor at all.
  virtual Rect WorkArea(Point point) = 0;
  virtual bool IsOnScreen(Point point) = 0;
  virtual TipStyle GetTipStyle() = 0;

  virtual Point PointerPosition() = 0;
  virtual ModifierKeys HeldKeys() = 0;
  virtual void SetPointerShape(PointerShape shape) = 0;

  // Windows of the process, the host's included.
  virtual WindowHandle ActiveWindow() = 0;
  virtual void Activate(WindowHandle window) = 0;
  // What must be disabled to make a dialog above `owner` modal, and the window that should then own the dialog.
  virtual std::vector<WindowHandle> WindowsToDisable(WindowHandle owner) = 0;
  virtual WindowHandle DialogOwner(WindowHandle owner) = 0;
  // A window that no longer exists is neither enabled nor can be.
  virtual bool IsEnabled(WindowHandle window) = 0;
  virtual void Enable(WindowHandle window, bool enabled) = 0;
  // The host's main window, or the nearest thing to it.
  virtual WindowHandle FindHostMainWindow(WindowHandle editorParent) = 0;
  // Gives the host's window around the editor this client size.
  virtual void ResizeHostWindow(WindowHandle editorParent, Size size) = 0;

  // Serves windows and timers until `done` says so, the host quits, or EndModalLoops() is called.
  virtual void RunModalLoop(const std::function<bool()>& done) = 0;
  // Cancels everything that waits for the user, because its caller is about to go away.
  virtual void EndModalLoops() = 0;
  // Serves what is waiting and returns.
  virtual void PumpMessages() = 0;

  // The chosen entry's command, or -1.
  virtual int TrackMenu(const std::vector<MenuEntry>& entries, Point position, WindowHandle owner) = 0;
  // Return or a left click outside commits; Escape, a right click outside or the loss of the focus cancels.
  virtual std::optional<std::string> EditLine(const LineEditOptions& options) = 0;
  // `onKey` hears Tab and Return, which the edit itself ignores.
  virtual std::unique_ptr<LineEdit> OpenLineEdit(const LineEditOptions& options, std::function<void(int)> onKey) = 0;
  virtual BoxAnswer ShowMessageBox(const MessageBoxOptions& options) = 0;
  // Full paths with '/' separators; none when the user cancelled.
  virtual std::vector<std::string> ChooseFiles(const FileChooserOptions& options) = 0;
  virtual void ShowAboutBox(WindowHandle owner, const std::string& title, const std::vector<std::string>& lines) = 0;
  virtual std::unique_ptr<ProgressWindow> OpenProgressWindow(WindowHandle owner, std::function<void()> onCancel) = 0;
};

// The system's desktop, unless a test has put another in its place. Null restores the system's.
Desktop& GetDesktop();
void SetDesktop(Desktop* desktop);

// Each back end supplies this. It connects to the display only while it has windows.
Desktop& SystemDesktop();

}  // namespace qvl::platform
