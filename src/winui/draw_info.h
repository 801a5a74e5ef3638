#pragma once

#include "general/geometry.h"
#include "platform/canvas.h"

namespace qvl::UL {

// One paint of one rectangle of a canvas. Nothing drawn through it leaves that rectangle.
class CDrawInfo {
 public:
  CDrawInfo(platform::Canvas& canvas, const GT::CRect& area)
      : canvas_(canvas), area_(area.Intersection(canvas.Pixels().Bounds())), clip_(area_) {}
  explicit CDrawInfo(platform::Canvas& canvas) : CDrawInfo(canvas, canvas.Pixels().Bounds()) {}

  platform::Canvas& GetCanvas() const { return canvas_; }
  const GT::CRect& GetArea() const { return area_; }
  bool IsVisible(const GT::CRect& rect) const { return area_.Meets(rect); }

  // The clip confines the graph drawer and text backgrounds, but not pictures and glyphs. Clips do not nest.
  const GT::CRect& GetClip() const { return clip_; }
  void SetClip(const GT::CRect& rect) { clip_ = clip_.Intersection(rect); }
  void ResetClip() { clip_ = area_; }

 private:
  platform::Canvas& canvas_;
  GT::CRect area_;
  GT::CRect clip_;
};

}  // namespace qvl::UL
