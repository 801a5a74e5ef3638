#include "general/text_out_file.h"

#include "general/text.h"
#include "platform/file_system.h"

namespace qvl::GT {

bool CTextOutFStream::Open(const std::string& path) {
  stream_.open(platform::ToPath(path), std::ios::binary);
  return stream_.is_open();
}

bool CTextOutFStream::Close() {
  stream_.close();
  return !stream_.fail();
}

void CTextOutFStream::WriteRaw(const std::string& text) { stream_ << ConvertNewlines(text); }

}  // namespace qvl::GT
