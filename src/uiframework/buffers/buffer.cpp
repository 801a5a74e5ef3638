#include "uiframework/buffers/buffer.h"

#include "uiframework/buffers/struct.h"
#include "winui/text_out_window.h"

namespace qvl {
namespace {

std::string FormatAddress(int32_t address) {
  const std::vector<uint8_t> bytes = PackAddress(address, 4);
  return GT::FormatString("%02X %02X %02X %02X", bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

std::string CZelBuffer::GetPath() const { return parent_ ? parent_->GetPath() + '.' + GetName() : GetName(); }

CZelRootStruct& CZelBuffer::GetRoot() const {
  return parent_ ? parent_->GetRoot() : static_cast<CZelRootStruct&>(const_cast<CZelBuffer&>(*this));
}

CZelRange CZelBuffer::GetAbsoluteRange() const {
  return parent_ ? MoveRange(range_, parent_->GetAbsoluteRange().begin) : range_;
}

std::string CZelBuffer::Describe() const {
  const CZelRange range = GetAbsoluteRange();
  return GetPath() + ", begin=" + FormatAddress(range.begin) + ", end=" + FormatAddress(range.end) +
         ", size=" + std::to_string(range.Size());
}

bool CZelBuffer::AttachTo(CZelStruct& parent, const char* message) {
  parent_ = &parent;
  if (range_.end <= parent.GetRange().Size()) return true;
  GetTextOutWindow().Printf("%s : %s\n", message, GetPath().c_str());
  return false;
}

}  // namespace qvl
