#include "uiframework/error_output.h"

#include <utility>

#include "general/files.h"
#include "uiframework/folders.h"
#include "winui/text_dialog.h"

namespace qvl {

CZelErrorOut& CZelErrorOut::Instance() {
  static CZelErrorOut sink;
  return sink;
}

void CZelErrorOut::WriteRaw(const std::string& text) {
  GetTextDialog().ShowMessage(UL::BoxButtons::kOk, UL::BoxIcon::kWarning, text);
}

CZelBufferedErrorOut& CZelBufferedErrorOut::Instance() {
  static CZelBufferedErrorOut sink;
  return sink;
}

void CZelBufferedErrorOut::Flush() {
  if (!pending_.empty()) PrintErrorText(std::exchange(pending_, {}));
}

void CZelBufferedErrorOut::WriteRaw(const std::string& text) { pending_ = text; }

void PrintErrorText(const std::string& text) { CZelErrorOut::Instance().Write(text); }

void ReportTextCode(int code) { PrintErrorText(GT::GetTextCodeTable().GetText(code)); }

void OpenManual() {
  const std::string path = CZelFolders::Instance().manual + '/' + GT::GetTextCodeTable().GetText(kCodeManualFileName);
  if (!GT::ShellOpen(path)) ReportTextCode(kCodeManualOpenError);
}

void OpenLink(int addressCode) {
  if (!GT::ShellOpen(GT::GetTextCodeTable().GetText(addressCode))) ReportTextCode(kCodeBrowserOpenError);
}

}  // namespace qvl
