#pragma once

#include <memory>
#include <string_view>

#include "platform/canvas.h"
#include "platform/linux/x11_window.h"

namespace qvl::platform {

// The look of everything that Linux leaves us to draw ourselves.
namespace theme {
inline constexpr Color kSurface{36, 39, 45};
inline constexpr Color kField{22, 24, 28};
inline constexpr Color kRaised{56, 61, 70};
inline constexpr Color kBorder{74, 80, 91};
inline constexpr Color kText{222, 226, 232};
inline constexpr Color kDimText{122, 129, 140};
inline constexpr Color kAccent{88, 182, 208};
inline constexpr Color kSelection{44, 92, 108};
inline constexpr Color kWarning{226, 174, 80};
inline constexpr Color kError{224, 100, 92};
inline constexpr int kFontHeight = 13;
}  // namespace theme

// A small window that redraws itself whole: the base of menus, the line edit and dialogs. Call with the UI lock held.
class Widget : public WindowListener {
 public:
  explicit Widget(const FontStyle& font = {.height = theme::kFontHeight});
  virtual ~Widget() = default;

  // False without a display. A popup is moved to lie on the screen, and a modal frame to the middle of its owner.
  bool Open(WindowOptions options);
  X11Window& GetWindow() const { return *window_; }

 protected:
  virtual void Draw() = 0;
  void Redraw() { window_->Invalidate(Bounds()); }
  Rect Bounds() const { return Rect::At({}, window_->ClientSize()); }
  Size Measure(std::string_view text) const { return font_ ? font_->Measure(text) : Size{}; }

  // For use inside Draw().
  void Fill(const Rect& area, Color color);
  void FillFramed(const Rect& area, Color color, Color border);
  void FillPolygon(std::initializer_list<Point> points, Color color);
  void FillDisc(Point centre, int radius, Color color);
  void DrawLines(std::initializer_list<Point> points, Color color);
  // Lays the image, whose colours are not multiplied by alpha, over what is drawn.
  void DrawImage(const Image& image, Point corner);
  // Starts at x and is centred between the area's top and bottom.
  void Write(std::string_view text, int x, const Rect& area, Color color);

 private:
  void OnPaint(const Rect& area) final;

  std::unique_ptr<Font> font_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<X11Window> window_;
};

}  // namespace qvl::platform
