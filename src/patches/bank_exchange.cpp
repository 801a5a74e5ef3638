#include "patches/bank_exchange.h"

#include "general/text_out_file.h"
#include "patches/bank_file.h"
#include "patches/bank_text.h"
#include "patches/patch_manager.h"
#include "uiframework/error_output.h"
#include "winui/file_dialog.h"

namespace qvl {
namespace {

using Dialog = UL::CFileDialog;

std::string GetBankFileExtension(bool asText) { return asText ? kTextBankExtension : kBankExtension; }
CPatchBankVersion& MainBank() { return CPatchManager::Instance().GetCurrentVersion(); }

}  // namespace

bool ExportBank(const CZelModuleInstance& instance, bool asText) {
  const std::string extension = GetBankFileExtension(asText);
  std::string path;
  if (Dialog::SaveFile(MainBank().name + extension, "Save Patch Bank", std::vector{extension}, path) !=
      Dialog::kChosen) {
    return false;
  }
  if (asText ? WriteBankTsv(MainBank(), path, instance) : WriteBankFile(MainBank(), path)) return true;
  ReportTextCode(kCodeWriteFileError);
  return false;
}

bool ImportBank(const CZelModuleInstance& instance, bool asText) {
  std::vector<std::string> paths;
  const std::vector extensions{GetBankFileExtension(asText)};
  if (Dialog::OpenFiles("", "Load Patch Bank / Import Patch", extensions, paths) != Dialog::kChosen) return false;

  bool added = false, failed = false;
  for (const std::string& path : paths) {
    const BankFormat format = SelectBankReader(path);
    if (format == BankFormat::kUnknown) continue;
    auto bank = format == BankFormat::kText ? ReadBankTsv(path, instance) : ReadBankFile(path);
    (bank && CPatchManager::Instance().AddBank(std::move(*bank)) ? added : failed) = true;
  }
  if (failed || !added) ReportTextCode(kCodeReadFileError);
  return added;
}

bool ValidateBank(const CZelModuleInstance& instance, bool useDefaults) {
  std::string path;
  GT::CTextOutFStream report;
  if (Dialog::SaveFile(MainBank().name + kTextBankExtension, "Validate Bank", std::nullopt, path) != Dialog::kChosen ||
      !report.Open(path)) {
    return false;
  }
  RepairBank(MainBank(), useDefaults, report, instance);
  return report.Close();
}

}  // namespace qvl
