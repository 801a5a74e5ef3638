// A desktop without a display: its windows are pixels in memory, and the test answers its menus and dialogs.
#pragma once

#include <deque>

#include "platform/desktop.h"
#include "platform/ui_lock.h"

namespace qvl::test {

class FakeDesktop;

class FakeWindow final : public platform::Window {
 public:
  FakeWindow(FakeDesktop& desktop, const platform::WindowOptions& given, platform::WindowListener& target);
  ~FakeWindow() override;

  // Paints what is dirty, and nothing else, as a real window would.
  const platform::Image& Paint();

  platform::WindowHandle Handle() const override { return const_cast<FakeWindow*>(this); }
  void Show(bool visible) override { shown = visible; }
  platform::Point Position() const override { return options.position; }
  void SetPosition(platform::Point position) override { options.position = position; }
  platform::Size ClientSize() const override { return options.size; }
  void SetClientSize(platform::Size size) override;
  platform::Point ClientToScreen(platform::Point point) const override { return point + options.position; }
  bool IsIconified() const override { return false; }
  void Invalidate(const platform::Rect& area) override { dirty.push_back(area); }
  void Present(platform::ConstPixelView pixels, const platform::Rect& area, platform::Point destination) override;
  void SetMouseCapture(bool) override {}
  void TakeFocus() override {}

  platform::WindowOptions options;
  platform::WindowListener& listener;
  std::vector<platform::Rect> dirty;
  bool shown = false;
  bool enabled = true;

 private:
  FakeDesktop& desktop_;
  platform::Image image_;
};

// Takes the system's place for as long as it lives. It holds the UI lock, so no timer ticks by itself, and it stops the
// clock, so that time passes only through AdvanceClock().
class FakeDesktop final : public platform::Desktop {
 public:
  FakeDesktop();
  ~FakeDesktop() override;

  static void AdvanceClock(int milliseconds);
  // The commands of the last menu, in order, each with the names of its submenus in front: "Bass/Soft/Round".
  std::vector<std::string> MenuCommands() const;

  // The answers, each used once. Without one the user cancels.
  std::deque<std::string> menuChoices;  // As MenuCommands() spells them.
  std::deque<std::string> typedTexts;
  std::deque<platform::BoxAnswer> boxAnswers;
  std::deque<std::vector<std::string>> chosenFiles;
  // Runs once, inside the next call that waits for the user.
  std::function<void()> whileWaiting;

  // What the user was shown.
  std::vector<platform::MenuEntry> lastMenu;
  platform::FileChooserOptions lastChooser;
  std::vector<std::string> editStarts;  // The text that each line edit began with.
  std::vector<platform::MessageBoxOptions> boxes;
  std::vector<platform::ProgressWindow::State> progress;
  std::function<void()> cancelProgress;
  platform::PointerShape pointerShape = platform::PointerShape::kArrow;
  std::vector<FakeWindow*> windows;

  platform::Size screenSize{1920, 1200};

  std::unique_ptr<platform::Window> OpenWindow(const platform::WindowOptions& options,
                                               platform::WindowListener& listener) override {
    return std::make_unique<FakeWindow>(*this, options, listener);
  }
  platform::Size ScreenSize() override { return screenSize; }
  platform::Rect WorkArea(platform::Point) override { return platform::Rect::At({}, screenSize); }
  bool IsOnScreen(platform::Point point) override { return WorkArea(point).Contains(point); }
  platform::TipStyle GetTipStyle() override { return {.text = {255, 255, 255}}; }
  platform::Point PointerPosition() override { return {}; }
  platform::ModifierKeys HeldKeys() override { return {}; }
  void SetPointerShape(platform::PointerShape shape) override { pointerShape = shape; }
  platform::WindowHandle ActiveWindow() override { return windows.empty() ? nullptr : windows.front(); }
  void Activate(platform::WindowHandle) override {}
  std::vector<platform::WindowHandle> WindowsToDisable(platform::WindowHandle) override {
    return {windows.begin(), windows.end()};
  }
  platform::WindowHandle DialogOwner(platform::WindowHandle owner) override { return owner; }
  bool IsEnabled(platform::WindowHandle window) override;
  void Enable(platform::WindowHandle window, bool enabled) override;
  platform::WindowHandle FindHostMainWindow(platform::WindowHandle parent) override { return parent; }
  void ResizeHostWindow(platform::WindowHandle, platform::Size) override {}
  void RunModalLoop(const std::function<bool()>&) override { Wait(); }
  void EndModalLoops() override { cutShort_ = true; }
  void PumpMessages() override {}
  int TrackMenu(const std::vector<platform::MenuEntry>& entries, platform::Point, platform::WindowHandle) override;
  std::optional<std::string> EditLine(const platform::LineEditOptions&) override;
  std::unique_ptr<platform::LineEdit> OpenLineEdit(const platform::LineEditOptions&,
                                                   std::function<void(int)>) override {
    return nullptr;
  }
  platform::BoxAnswer ShowMessageBox(const platform::MessageBoxOptions& options) override;
  std::vector<std::string> ChooseFiles(const platform::FileChooserOptions& options) override;
  void ShowAboutBox(platform::WindowHandle owner, const std::string& title,
                    const std::vector<std::string>& lines) override;
  std::unique_ptr<platform::ProgressWindow> OpenProgressWindow(platform::WindowHandle,
                                                               std::function<void()> onCancel) override;

 private:
  // False when the wait was cut short.
  bool Wait();
  template <typename T>
  std::optional<T> Answer(std::deque<T>& answers);

  platform::UiLock lock_;
  bool cutShort_ = false;
};

}  // namespace qvl::test
