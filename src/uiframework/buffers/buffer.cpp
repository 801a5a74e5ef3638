/*
 * Finds a buffer's path, root and absolute range by climbing the parent links that AttachTo sets.
 */
#include "uiframework/buffers/buffer.h"

#include "uiframework/buffers/struct.h"
#include "winui/text_out_window.h"

namespace qvl {

std::string CZelBuffer::GetPath() const { return parent_ ? parent_->GetPath() + '.' + GetName() : GetName(); }

CZelRootStruct& CZelBuffer::GetRoot() const {
  // The topmost buffer must be a CZelRootStruct for this cast to be valid.
  return parent_ ? parent_->GetRoot() : static_cast<CZelRootStruct&>(const_cast<CZelBuffer&>(*this));
}

CZelRange CZelBuffer::GetAbsoluteRange() const {
  return parent_ ? MoveRange(range_, parent_->GetAbsoluteRange().begin) : range_;
}

bool CZelBuffer::AttachTo(CZelStruct& parent, const char* message) {
  // Set before the check so that the logged path includes the parents.
  parent_ = &parent;
  if (range_.end <= parent.GetRange().Size()) return true;
  GetTextOutWindow().Printf("%s : %s\n", message, GetPath().c_str());
  return false;
}

}  // namespace qvl
