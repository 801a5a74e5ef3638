// Telling the user that something went wrong, and opening the documents that the message table names. The boxes wait
// for an answer, and timers tick meanwhile. Call with the UI lock held.
#pragma once

#include <string>

#include "general/text_codes.h"
#include "general/text_out.h"

namespace qvl {

// Shows each text in a warning box.
class CZelErrorOut : public GT::ATextOut {
 public:
  static CZelErrorOut& Instance();

 private:
  void WriteRaw(const std::string& text) override;
};

// Holds the latest text back, for callers that must not open a box where the error arises.
class CZelBufferedErrorOut : public GT::ATextOut {
 public:
  static CZelBufferedErrorOut& Instance();

  // Shows what is held. The editor window's tick calls this.
  void Flush();

 private:
  void WriteRaw(const std::string& text) override;

  std::string pending_;
};

void PrintErrorText(const std::string& text);
void ReportTextCode(int code);

// Both report their failure to the user.
void OpenManual();
void OpenLink(int addressCode);

}  // namespace qvl
