/*
 * Stands in for the system's desktop with one whose state a test can read and steer. Windows enter
 * themselves in the desktop's list, collect dirty areas and pass them to their listener only when
 * Paint is called, while Present copies pixels into the window's image. Menus and dialogs that
 * need an answer record what they were given, run Wait, and take the next queued answer through
 * Answer.
 */
#include "support/fake_desktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

#include "platform/clock.h"
#include "platform/ui_loop.h"

namespace qvl::test {
namespace {

using namespace platform;

// Shortly before the wrap, so that every test with a time-out crosses it.
constexpr uint32_t kStartTime = 0xFFFFFF00;
// At namespace scope because the clock callback captures nothing and AdvanceClock is static. It
// wraps as an unsigned number: 300 ms after 0xFFFFFF00 it reads 44.
std::atomic<uint32_t> now;

void ListCommands(const std::vector<MenuEntry>& entries, const std::string& prefix,
                  std::vector<std::string>& commands) {
  for (const MenuEntry& entry : entries) {
    // A submenu's title yields no command of its own, only a prefix for the commands below it.
    if (entry.kind == MenuEntry::Kind::kCommand) commands.push_back(prefix + entry.text);
    ListCommands(entry.submenu, prefix + entry.text + '/', commands);
  }
}

class RecordedProgress final : public ProgressWindow {
 public:
  explicit RecordedProgress(std::vector<State>& states) : states_(states) {}
  void Update(const State& state) override { states_.push_back(state); }

 private:
  std::vector<State>& states_;
};

}  // namespace

FakeWindow::FakeWindow(FakeDesktop& desktop, const WindowOptions& given, WindowListener& target)
    : options(given), listener(target), shown(given.kind == WindowKind::kChild), desktop_(desktop) {
  // Creates the image and marks the whole client area dirty, so the first Paint covers all of it.
  SetClientSize(given.size);
  desktop_.windows.push_back(this);
}

FakeWindow::~FakeWindow() { std::erase(desktop_.windows, this); }

void FakeWindow::SetClientSize(Size size) {
  options.size = size;
  image_ = Image(size);
  Invalidate(Rect::At({}, size));
}

const Image& FakeWindow::Paint() {
  std::vector<Rect> areas;
  // Taking the list first leaves it empty, so an area invalidated during OnPaint waits for the
  // next Paint. An area inside one already kept is dropped, and a larger one evicts those it
  // contains, but areas that merely overlap are both painted.
  for (const Rect& area : std::exchange(dirty, {})) {
    if (std::ranges::any_of(areas, [&](const Rect& other) { return other.Contains(area); })) continue;
    std::erase_if(areas, [&](const Rect& other) { return area.Contains(other); });
    areas.push_back(area);
  }
  for (const Rect& area : areas) listener.OnPaint(area);
  return image_;
}

void FakeWindow::Present(ConstPixelView pixels, const Rect& area, Point destination) {
  // A copy that would leave the image fails the test and returns before a pixel is written.
  ASSERT_TRUE(image_.View().Bounds().Contains(area.MovedTo(destination)));
  for (int y = 0; y < area.Height(); ++y) {
    const uint32_t* row = pixels.Row(area.top + y) + area.left;
    // The top byte is cleared, so painted images can be compared by colour alone.
    std::transform(row, row + area.Width(), image_.View().Row(destination.y + y) + destination.x,
                   [](uint32_t pixel) { return pixel & 0xFFFFFF; });
  }
}

FakeDesktop::FakeDesktop() {
  now = kStartTime;
  SetClock([] { return now.load(); });
  SetDesktop(this);
}

FakeDesktop::~FakeDesktop() {
  EXPECT_TRUE(windows.empty()) << "A window was left open";
  // The loop stops while this desktop and its clock are still installed.
  StopUiLoop();
  SetDesktop(nullptr);
  SetClock(nullptr);
}

void FakeDesktop::AdvanceClock(int milliseconds) { now += milliseconds; }

std::vector<std::string> FakeDesktop::MenuCommands() const {
  std::vector<std::string> commands;
  ListCommands(lastMenu, "", commands);
  return commands;
}

bool FakeDesktop::IsEnabled(WindowHandle window) {
  // The handle is looked up among the open windows before the cast, so that of a closed window
  // counts as disabled and is not dereferenced.
  return std::ranges::count(windows, window) && static_cast<FakeWindow*>(window)->enabled;
}

void FakeDesktop::Enable(WindowHandle window, bool enabled) {
  if (std::ranges::count(windows, window)) static_cast<FakeWindow*>(window)->enabled = enabled;
}

bool FakeDesktop::Wait() {
  cutShort_ = false;
  // The callback is cleared before it runs, so a wait nested inside it does not start it again. If
  // it calls EndModalLoops, this wait returns false.
  if (whileWaiting) std::exchange(whileWaiting, nullptr)();
  return !cutShort_;
}

template <typename T>
std::optional<T> FakeDesktop::Answer(std::deque<T>& answers) {
  // A wait that was cut short leaves its answer queued for the next call.
  if (!Wait() || answers.empty()) return std::nullopt;
  const T answer = answers.front();
  answers.pop_front();
  return answer;
}

int FakeDesktop::TrackMenu(const std::vector<MenuEntry>& entries, Point, WindowHandle) {
  lastMenu = entries;
  const std::optional<std::string> choice = Answer(menuChoices);
  if (!choice) return -1;
  const std::vector<std::string> commands = MenuCommands();
  const auto found = std::ranges::find(commands, *choice);
  EXPECT_NE(found, commands.end()) << "The menu has no " << *choice << ": " << testing::PrintToString(commands);
  // The result counts commands depth first, without submenu titles: among Plain, Bass/Soft and
  // Bass/Hard, the choice Bass/Hard gives 2.
  return found == commands.end() ? -1 : static_cast<int>(found - commands.begin());
}

std::optional<std::string> FakeDesktop::EditLine(const LineEditOptions& options) {
  editStarts.push_back(options.text);
  return Answer(typedTexts);
}

BoxAnswer FakeDesktop::ShowMessageBox(const MessageBoxOptions& options) {
  boxes.push_back(options);
  return Answer(boxAnswers).value_or(BoxAnswer::kCancel);
}

std::vector<std::string> FakeDesktop::ChooseFiles(const FileChooserOptions& options) {
  lastChooser = options;
  return Answer(chosenFiles).value_or(std::vector<std::string>());
}

void FakeDesktop::ShowAboutBox(WindowHandle owner, const std::string& title, const std::vector<std::string>& lines) {
  boxes.push_back({owner, title});
  for (const std::string& line : lines) boxes.back().text += line + '\n';
}

std::unique_ptr<ProgressWindow> FakeDesktop::OpenProgressWindow(WindowHandle, std::function<void()> onCancel) {
  // The callback stays here after the window has closed, until another progress window replaces
  // it.
  cancelProgress = std::move(onCancel);
  return std::make_unique<RecordedProgress>(progress);
}

}  // namespace qvl::test
