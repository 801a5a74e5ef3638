#pragma once

#include "platform/window.h"
#include "uiframework/resources/text_writer.h"
#include "uiframework/views/panel.h"

namespace qvl {

// The panel that the host's editor window shows. Every other root panel has a frame of its own.
inline constexpr std::string_view kMainPanelName = "main";

// The top of a tree of views: one window's worth, with its zoom. This class has no window yet; the editor's has.
class CZelRootPanel : public CZelPanel {
 public:
  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override;
  bool OnKey(const UL::CKeyEvent& event) override;
  void UpdateFromValues() override;
  void Close() override;
  void SetRect(const GT::CRect& rect) override;
  GT::CPoint ToScreen(GT::CPoint point) const override { return ZoomPoint(point); }
  GT::CPoint FromScreen(GT::CPoint point) const override { return UnzoomPoint(point); }

  // The main panel stays closed until the first of these, whatever its condition says.
  void PrepareOpen();
  void ForceClose();

  void SetActive(bool active);
  // Takes the focus from whichever view of the instance has it.
  void KillFocus();

  // 100 without a "zoomValueRef". A zoom too large for the screen is lowered in the value itself.
  int GetZoomPercent() const;
  // These round to the nearest pixel.
  int ZoomLength(int length) const;
  GT::CPoint ZoomPoint(GT::CPoint point) const { return {ZoomLength(point.x), ZoomLength(point.y)}; }
  GT::CSize ZoomSize(GT::CSize size) const { return {ZoomLength(size.cx), ZoomLength(size.cy)}; }
  GT::CPoint UnzoomPoint(GT::CPoint point) const;

  // Until a click without movement, dragging and the wheel change the zoom and the views get no input.
  void EnterZoomMode();
  bool IsInZoomMode() const { return zoomAtStart_.has_value(); }

  // The window that owns popups over this panel.
  virtual platform::WindowHandle GetOwnerWindow() const { return nullptr; }

  // Of the panel's own frame, on the screen.
  GT::CPoint windowPosition;

 protected:
  virtual int GetMaxZoomPercent() const;
  virtual void UpdateWindowSize() {}

 private:
  std::string DescribeForErrors() const override { return "root panel : " + GetPathName(); }
  CZelValue& ZoomValue() const { return GetValueRefBuffer(*zoomReference_); }
  void SetZoom(int32_t percent);
  GT::CRect ChosenRect() const;

  std::vector<GT::CSize> sizes_;
  CZelExpression sizeIndex_;
  std::optional<int> zoomReference_;
  const CZelTextWriter* zoomWriter_ = nullptr;
  std::optional<int32_t> zoomAtStart_;
  GT::CPoint zoomDragStart_;  // In window pixels.
};

}  // namespace qvl
