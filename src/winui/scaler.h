#pragma once

#include "general/geometry.h"
#include "platform/image.h"

namespace qvl::UL {

// Shows a whole picture at another size, each pixel the average of the area it covers. Any part of the result can be
// made alone, and comes out as it would in the whole, so that partial repaints leave no seams.
class CScaler {
 public:
  // No side may be zero.
  CScaler(GT::CSize source, GT::CSize result) : source_(source), result_(result) {}

  // The pixels of the source that a part of the result is made from, and the other way round.
  GT::CRect SourceOf(const GT::CRect& part) const { return Cover(part, result_, source_); }
  GT::CRect ResultOf(const GT::CRect& part) const { return Cover(part, source_, result_); }
  // `part` must lie inside the result.
  platform::Image Scale(platform::ConstPixelView source, const GT::CRect& part) const;

 private:
  static GT::CRect Cover(const GT::CRect& part, GT::CSize from, GT::CSize to);

  GT::CSize source_;
  GT::CSize result_;
};

}  // namespace qvl::UL
