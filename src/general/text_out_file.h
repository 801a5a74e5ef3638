#pragma once

#include <fstream>
#include <string>

#include "general/text_out.h"

namespace qvl::GT {

// Writes a text file, with CR LF line ends on every target. Text for a file that did not open is dropped.
class CTextOutFStream : public ATextOut {
 public:
  bool Open(const std::string& path);
  // True when everything reached the file.
  bool Close();

 protected:
  void WriteRaw(const std::string& text) override;

 private:
  std::ofstream stream_;
};

}  // namespace qvl::GT
