// Sinks for text that people read.
#pragma once

#include <string>
#include <string_view>

#include "general/text.h"

namespace qvl::GT {

// Indents every line and leaves the output itself to the derived class.
class ATextOut {
 public:
  virtual ~ATextOut() = default;

  // Makes exactly one call of WriteRaw().
  void Write(std::string_view text);
  QVL_PRINTF(2, 3) void Printf(const char* format, ...);
  void Indent(int delta);

 protected:
  virtual void WriteRaw(const std::string& text) = 0;

 private:
  int indent_ = 0;
  bool atLineStart_ = true;
};

// Collects what is written in itself.
class CTextOutString : public std::string, public ATextOut {
 private:
  void WriteRaw(const std::string& text) override { append(text); }
};

}  // namespace qvl::GT
