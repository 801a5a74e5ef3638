#pragma once

#include <gtest/gtest.h>

#include "editor/root_panel.h"
#include "support/fake_desktop.h"

namespace qvl::test {

// An editor without a display. It builds an instance from definitions, opens the panel "main" on a FakeDesktop, feeds
// it events and looks at its pixels. Points are the panel's own, before the zoom.
class UiRig : private IZelBufferHandler {
 public:
  struct Edit {
    std::string path;
    int32_t number;
    bool final;

    friend bool operator==(const Edit&, const Edit&) = default;
  };

  UiRig();
  ~UiRig() override;

  // Bitmaps are looked for in the folder. A failure comes with the framework's log.
  testing::AssertionResult Load(std::string_view definitions, const std::string& scriptFolder);
  // For an instance that somebody else has made, and will destroy after the rig has let go of it with Detach().
  testing::AssertionResult Attach(CZelModuleInstance& instance);
  void Detach();
  // Destroys what Load() made, as the host does when it closes the plug-in.
  void Unload();

  CZelModuleInstance& Instance() const { return *instance_; }
  CRootPanel& Root(std::string_view name = kMainPanelName) const;
  FakeWindow& Window(std::string_view root = kMainPanelName) const {
    return *static_cast<FakeWindow*>(Root(root).GetWindow());
  }
  // Every view of every root panel, parents first.
  std::vector<CZelView*> Views() const;
  // The first view of that name or path name, an open one if there is one. These throw for what does not exist.
  CZelView& View(std::string_view name) const;
  template <typename T>
  T& Get(std::string_view name) const {
    return dynamic_cast<T&>(View(name));
  }
  GT::CPoint Centre(std::string_view name) const { return View(name).GetRect().Center(); }
  CZelValue& Value(std::string_view path) const;
  int32_t Number(std::string_view path) const { return Value(path).GetNumber(); }
  // Changes a value from outside the views. It is not among the edits.
  void Set(std::string_view path, int32_t number);

  bool Press(GT::CPoint point, int modifiers = 0) {
    return Root().OnMouse({UL::CMouseEvent::kPress, point, modifiers});
  }
  bool Move(GT::CPoint point, int modifiers = 0) { return Root().OnMouse({UL::CMouseEvent::kMove, point, modifiers}); }
  bool Release(GT::CPoint point, int modifiers = 0) {
    return Root().OnMouse({UL::CMouseEvent::kRelease, point, modifiers});
  }
  void Click(GT::CPoint point, int modifiers = 0);
  void Click(std::string_view name, int modifiers = 0) { Click(Centre(name), modifiers); }
  void Drag(GT::CPoint from, GT::CPoint by, int modifiers = 0);
  bool Wheel(GT::CPoint point, double notches, int modifiers = 0) {
    return Root().OnWheel({notches, point, modifiers});
  }
  bool KeyDown(int key, int modifiers = 0) { return Root().OnKey({UL::CKeyEvent::kPressed, key, modifiers}); }
  bool KeyUp(int key, int modifiers = 0) { return Root().OnKey({UL::CKeyEvent::kReleased, key, modifiers}); }
  void Key(int key, int modifiers = 0);
  // Lets time pass, with a tick every 50 ms.
  void Wait(int milliseconds);

  // What the window shows, at its zoom, as 0xRRGGBB.
  uint32_t Pixel(GT::CPoint point) const;
  bool SavePng(const std::string& path, std::string_view root = kMainPanelName) const;
  // Whether the repaints so far have left the window as a full repaint would: false when a view forgot to invalidate.
  bool IsPaintedUpToDate() const;

  FakeDesktop desktop;
  GT::CTextOutString log;
  std::vector<Edit> edits;

 private:
  void OnChanged(CZelValueList values, bool final) override;

  CZelModuleInstance* instance_ = nullptr;
  bool loaded_ = false;
  bool recording_ = true;
};

void PrintTo(const UiRig::Edit& edit, std::ostream* stream);

}  // namespace qvl::test
