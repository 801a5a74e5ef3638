/*
 * Shows a level as the lit part of a bitmap, whose rectangle is computed again whenever the values
 * or the control's rectangle change.
 */
#include "uiframework/controls/bar_graph.h"

namespace qvl {

bool CZelBarGraphControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this, {bitmap_.Rule("bitmapRef"), attr::Bit("direction", horizontal_)});
}

bool CZelBarGraphControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!bitmap_.Bind(*this) || !bitmap_.Get()) return ReportError("Unable to create bitmap or find bitmap reference.");
  return GT::CRect::At(rect_.TopLeft(), bitmap_->GetStateSize()).Contains(rect_) ||
         ReportError("Bitmap state size must be larger than draw area.");
}

void CZelBarGraphControl::UpdateFromValues() {
  // With fewer than two values the lit part stays as it was.
  if (GetValueRefCount() >= 2) ComputeBar(GetValueRefBuffer(0).GetNumber(), GetValueRefBuffer(1).GetNumber());
}

void CZelBarGraphControl::ComputeBar(int32_t fullScale, int32_t level) {
  const auto share = [&](int64_t length) {
    // A level of 64 in 127 lights 50 of 100 pixels. A full scale of 0 or less lights none, which
    // also avoids dividing by it.
    return fullScale > 0 ? static_cast<int>(length * std::clamp(level, 0, fullScale) / fullScale) : 0;
  };
  lit_ = rect_;
  if (horizontal_) {
    lit_.right = rect_.left + share(rect_.Width());
  } else {
    // A vertical bar grows upwards from the bottom edge.
    lit_.top = rect_.bottom - share(rect_.Height());
  }
}

void CZelBarGraphControl::SetRect(const GT::CRect& rect) {
  CZelControl::SetRect(rect);
  // The lit rectangle is in the same coordinates as the control's, so it has to follow a move.
  UpdateFromValues();
}

}  // namespace qvl
