/*
 * Drives the editor's panels without a display. Load() has the framework read definitions and make
 * an instance, and Attach() listens to that instance's values and opens its main panel on the fake
 * desktop. The input, lookup and painting helpers then work on it, so they need an attached
 * instance, while Detach() and Unload() do nothing without one. The log doubles as the verdict on
 * loading: any text in it is a failure.
 */
#include "support/ui_rig.h"

#include <stdexcept>
#include <utility>

#include "editor/control_factory.h"
#include "general/profile.h"
#include "support/paths.h"
#include "uiframework/folders.h"
#include "uiframework/framework.h"
#include "uiframework/views/view_manager.h"
#include "winui/text_out_window.h"
#include "winui/tip_bar.h"

namespace qvl::test {
namespace {

constexpr int kTickMilliseconds = 50;

std::string FontFile() { return GeneratedFolder() + "/install/Fonts/Lato-Semibold.ttf"; }

// Lists a panel before its contents, and its child panels before its own controls. View() depends
// on this order when names repeat.
void Collect(CZelPanel& panel, std::vector<CZelView*>& views) {
  views.push_back(&panel);
  for (const auto& child : panel.GetPanels()) Collect(*child, views);
  for (const auto& control : panel.GetControls()) views.push_back(control.get());
}

// Turns a null result into an exception that names what was sought, so the test fails there and
// not at a later dereference.
template <typename T>
T& Required(T* found, std::string_view name) {
  if (!found) throw std::runtime_error("There is no " + std::string(name));
  return *found;
}

}  // namespace

UiRig::UiRig() {
  GetTextOutWindow().Redirect(&log);
  platform::RegisterFontFile(FontFile());
  SetCurrentControlFactory(&GetControlFactory());
  // No zoom from an earlier test.
  GT::GetIniProfile().WriteString("BufferObject/Value", "0");
}

UiRig::~UiRig() {
  // The instance goes first, while the font is still registered and the log still receives
  // messages.
  Unload();
  UL::GetTipBar().Destroy();
  platform::UnregisterFontFile(FontFile());
  // The log is a member of this rig, so the shared window must not keep pointing at it.
  GetTextOutWindow().Redirect(nullptr);
}

testing::AssertionResult UiRig::Load(std::string_view definitions, const std::string& scriptFolder) {
  // Comes before the log is cleared, so that messages from the old instance's teardown do not fail
  // the new load.
  Unload();
  log.clear();
  // Set before anything is read, so that Unload() also releases what a failed load leaves behind.
  loaded_ = true;
  CZelFolders::Instance().script = scriptFolder;
  CZelFramework& framework = CZelFramework::Instance();
  CZelModuleInstance* instance = framework.ReadDefinitions(definitions) && framework.CreateResourceManager()
                                     ? framework.CreateInstance()
                                     : nullptr;
  return instance ? Attach(*instance) : testing::AssertionFailure() << log.c_str();
}

testing::AssertionResult UiRig::Attach(CZelModuleInstance& instance) {
  instance_ = &instance;
  instance.context.GetHandlers().Add(*this);
  edits.clear();
  // Definitions without a main panel are allowed. Their values can be used, but Root() with its
  // default name throws.
  if (CZelViewManager::FindRootPanel(*instance.views, kMainPanelName)) {
    Root().SetHost(&desktop, nullptr);
    Root().PrepareOpen();
  }
  // Even a working instance fails if something was logged. Attach() does not clear the log, so
  // earlier messages count as well.
  return log.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << log.c_str();
}

void UiRig::Detach() {
  if (!instance_) return;
  desktop.EndModalLoops();
  for (const auto& panel : instance_->views->rootPanels) panel->ForceClose();
  // Clearing the pointer makes a second Detach() harmless, and removing the handler keeps the
  // instance from notifying a rig that is gone.
  std::exchange(instance_, nullptr)->context.GetHandlers().Remove(*this);
}

void UiRig::Unload() {
  Detach();
  // The flag is set only by Load(), so an instance that came through Attach() is left for its
  // owner to destroy.
  if (std::exchange(loaded_, false)) CZelFramework::Instance().ReleaseAll();
}

CRootPanel& UiRig::Root(std::string_view name) const {
  return Required(static_cast<CRootPanel*>(CZelViewManager::FindRootPanel(*instance_->views, name)), name);
}

std::vector<CZelView*> UiRig::Views() const {
  std::vector<CZelView*> views;
  for (const auto& root : instance_->views->rootPanels) Collect(*root, views);
  return views;
}

CZelView& UiRig::View(std::string_view name) const {
  CZelView* found = nullptr;
  for (CZelView* view : Views()) {
    // An open view replaces a closed one, but nothing replaces an open one: of a closed, an open
    // and another open match, the second is returned.
    const bool better = !found || (view->IsOpen() && !found->IsOpen());
    if (better && (view->GetName() == name || view->GetPathName() == name)) found = view;
  }
  return Required(found, name);
}

CZelValue& UiRig::Value(std::string_view path) const { return Required(instance_->context.FindValue(path), path); }

void UiRig::Set(std::string_view path, int32_t number) {
  recording_ = false;
  instance_->context.SetNumber(Value(path), number, true);
  // Recording resumes before FinishChanges(), so changes reported during that call do count as
  // edits.
  recording_ = true;
  instance_->context.FinishChanges();
}

void UiRig::OnChanged(CZelValueList values, bool final) {
  if (!recording_) return;
  for (const CZelValue* value : values) edits.push_back({value->GetPath(), value->GetNumber(), final});
}

void UiRig::Click(GT::CPoint point, int modifiers) {
  Press(point, modifiers);
  Release(point, modifiers);
}

void UiRig::Drag(GT::CPoint from, GT::CPoint by, int modifiers) {
  constexpr int kSteps = 4;
  Press(from, modifiers);
  // Multiplying before dividing makes the last step land exactly on the target: 10 pixels go as 2,
  // 5, 7 and 10.
  for (int step = 1; step <= kSteps; ++step)
    Move(from + GT::CPoint{by.x * step / kSteps, by.y * step / kSteps}, modifiers);
  Release(from + by, modifiers);
}

void UiRig::Key(int key, int modifiers) {
  KeyDown(key, modifiers);
  KeyUp(key, modifiers);
}

void UiRig::Wait(int milliseconds) {
  // Time is rounded up to whole ticks, so 120 ms takes three of them and moves the clock by 150
  // ms.
  for (; milliseconds > 0; milliseconds -= kTickMilliseconds) {
    desktop.AdvanceClock(kTickMilliseconds);
    for (const auto& panel : instance_->views->rootPanels) {
      if (panel->IsOpen()) static_cast<CRootPanel&>(*panel).Tick();
    }
    UL::GetTipBar().Update();
  }
}

uint32_t UiRig::Pixel(GT::CPoint point) const {
  const GT::CPoint zoomed = Root().ZoomPoint(point);
  const platform::Image& image = Window().Paint();
  // Pixels lie row by row: in an image 800 wide, the zoomed point (5, 2) is number 1605. An index
  // past the end throws.
  return image.pixels.at(static_cast<size_t>(zoomed.y) * image.size.cx + zoomed.x);
}

bool UiRig::SavePng(const std::string& path, std::string_view root) const {
  return platform::WriteImageFile(Window(root).Paint(), path, platform::ImageFormat::kPng);
}

bool UiRig::IsPaintedUpToDate() const {
  // A copy, so that the full repaint below cannot change what it is compared with.
  const std::vector<uint32_t> piecemeal = Window().Paint().pixels;
  Root().Invalidate();
  // Smoothed edges round a little differently under different clips.
  constexpr int kTolerance = 24;
  return std::ranges::equal(piecemeal, Window().Paint().pixels, [](uint32_t a, uint32_t b) {
    // Compares one colour channel: 0x10 and 0x28 differ by 24 and still match, 0x29 would not. The
    // top byte is left out.
    const auto close = [&](int shift) {
      return std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) <= kTolerance;
    };
    return close(0) && close(8) && close(16);
  });
}

void PrintTo(const UiRig::Edit& edit, std::ostream* stream) {
  *stream << edit.path << '=' << edit.number << (edit.final ? " final" : "");
}

}  // namespace qvl::test
