// The editor as the host holds it, in this process and without a display.
#include "plugin/editor_view.h"
#include "support/gallery.h"
#include "support/ui_rig.h"

namespace qvl::test {
namespace {

// Stands in for whichever view has the focus. It takes every key but x.
class KeyRecorder final : public CZelView {
 public:
  void Draw(UL::CDrawInfo&) override {}
  std::string DescribeForErrors() const override { return "recorder"; }
  bool OnKey(const UL::CKeyEvent& event) override {
    keys.push_back(event);
    return event.key != 'x';
  }

  std::vector<UL::CKeyEvent> keys;
};

class EditorView : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ui.Load(PanelWith(""), GalleryFolder()));
    ui.Root().ForceClose();
    view.emplace(ui.Instance(), [](GT::CSize) { return true; });
  }
  void TearDown() override {
    ui.Root().GetViewContext().focusedView = nullptr;
    view.reset();
  }

  // The key that the focused view received, as kind, code and modifiers.
  std::tuple<int, int, int> Pass(UL::CKeyEvent::Kind kind, const HostKey& key) {
    recorder.keys.clear();
    EXPECT_TRUE(view->onKey(kind, key));
    if (recorder.keys.size() != 1) return {};
    const UL::CKeyEvent& event = recorder.keys.front();
    return {event.kind, event.key, event.modifiers};
  }

  UiRig ui;
  KeyRecorder recorder;
  std::optional<CVst2View> view;
};

TEST_F(EditorView, GivesTheFocusedViewTheHostsKeysInTheEditorsCodes) {
  EXPECT_FALSE(view->onKey(UL::CKeyEvent::kPressed, {'a', 0, 0})) << "The editor is not open yet";
  ASSERT_TRUE(view->open(&ui.desktop));
  ui.Root().GetViewContext().focusedView = &recorder;

  // The host's virtual keys, and the codes that the views know them by.
  const std::pair<int, int> named[] = {
      {1, 266},  {2, 268},  {4, 264},  {6, 265},  {9, 261},  {10, 260}, {11, 258}, {12, 256},
      {13, 259}, {14, 257}, {15, 262}, {16, 263}, {22, 267}, {24, 281}, {29, 286}, {33, 290},
      {34, 294}, {35, 292}, {37, 293}, {38, 291}, {39, 295}, {40, 269}, {44, 273}, {51, 280},
  };
  for (const auto& [virtualKey, code] : named) {
    EXPECT_EQ(Pass(UL::CKeyEvent::kPressed, {'q', virtualKey, 0}), std::tuple(1, code, 0)) << virtualKey;
    EXPECT_EQ(Pass(UL::CKeyEvent::kReleased, {'q', virtualKey, 0}), std::tuple(2, code, 0)) << virtualKey;
  }
  // Every other key comes as the character that the host gives, letters as typed.
  for (const auto& [character, virtualKey] : {std::pair{'a', 0}, {' ', 7}, {'q', 3}, {'q', 23}, {'q', 36}, {'q', 52}})
    EXPECT_EQ(Pass(UL::CKeyEvent::kPressed, {character, virtualKey, 0}), std::tuple(1, character, 0)) << virtualKey;

  // The host's shift, alternate, command and control, from its lowest bit up.
  for (const auto& [host, editor] : {std::pair{1, 1}, {2, 8}, {4, 2}, {8, 4}, {15, 15}})
    EXPECT_EQ(Pass(UL::CKeyEvent::kPressed, {'q', 0, host}), std::tuple(1, 'q', editor)) << host;

  EXPECT_FALSE(view->onKey(UL::CKeyEvent::kPressed, {'x', 0, 0}));
  ui.Root().GetViewContext().focusedView = nullptr;
  view->close();
  ui.Root().GetViewContext().focusedView = &recorder;
  EXPECT_FALSE(view->onKey(UL::CKeyEvent::kPressed, {'a', 0, 0})) << "The editor is closed";
}

}  // namespace
}  // namespace qvl::test
