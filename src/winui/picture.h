// Bitmaps read from image files. Call with the UI lock held.
#pragma once

#include <string>

#include "platform/image.h"
#include "winui/draw_info.h"

namespace qvl::UL {

// In the drawing calls a size of 0 x 0 means the whole picture. What lies outside the picture is not drawn.
class CPicture {
 public:
  enum Format { kBmp = 4, kJpeg, kPng, kGif };

  CPicture() = default;
  // The colours must not be multiplied by alpha yet.
  explicit CPicture(platform::Image image);

  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path, int format) const;
  // False when there was nothing to free.
  bool Destroy();
  bool Resize(GT::CSize target, bool keepAspect);

  GT::CSize GetSize() const { return image_.size; }
  platform::ConstPixelView GetPixels() const { return image_.View(); }

  void Draw(CDrawInfo& info, GT::CPoint destination, GT::CSize size = {}, GT::CPoint source = {}) const;
  void DrawBlended(CDrawInfo& info, GT::CPoint destination, uint8_t opacity, GT::CSize size = {},
                   GT::CPoint source = {}) const;
  // By nearest neighbour, and without alpha.
  void DrawStretched(CDrawInfo& info, GT::CPoint destination, GT::CSize size, GT::CPoint source,
                     GT::CSize sourceSize) const;
  // The mask is white where the background shows, and the image is black there.
  void DrawMasked(CDrawInfo& info, GT::CPoint destination, GT::CSize size, GT::CPoint image, GT::CPoint mask) const;

 private:
  GT::CSize OrWhole(GT::CSize size) const { return size == GT::CSize{} ? GetSize() : size; }

  platform::Image image_;
};

// A strip of equally sized images, one for each state of a control.
struct CStatePicture {
  GT::CSize GetStateSize() const;
  GT::CPoint GetStateOrigin(int state) const;
  // A state that the strip lacks draws nothing.
  void DrawState(CDrawInfo& info, GT::CPoint destination, int state) const;

  CPicture picture;
  int stateCount = 1;
  bool horizontal = false;  // The states stand side by side, not one above the other.
  bool masked = false;      // A second row or column holds their masks.
};

}  // namespace qvl::UL
