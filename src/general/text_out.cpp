#include "general/text_out.h"

#include <algorithm>

namespace qvl::GT {

void ATextOut::Write(std::string_view text) {
  std::string indented;
  for (char character : text) {
    if (atLineStart_) indented.append(indent_, ' ');
    indented += character;
    atLineStart_ = character == '\n';
  }
  WriteRaw(indented);
}

void ATextOut::Printf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = FormatStringV(format, arguments);
  va_end(arguments);
  Write(text);
}

void ATextOut::Indent(int delta) { indent_ = std::max(indent_ + delta, 0); }

}  // namespace qvl::GT
