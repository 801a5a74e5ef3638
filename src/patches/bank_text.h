// Banks seen value by value. The instance lends only its definitions: its sound stays as it is. Call with the UI lock
// held.
#pragma once

#include <optional>
#include <string>

#include "general/text_out.h"
#include "patches/patch_bank.h"

namespace qvl {

// Tab-separated text for a spreadsheet: a line of value names, then a line for each patch.
bool WriteBankTsv(const CPatchBankVersion& bank, const std::string& path, const CZelModuleInstance& instance);
// Cells are matched to values by position. Nothing when a line or a cell is missing.
std::optional<CPatchBankVersion> ReadBankTsv(const std::string& path, const CZelModuleInstance& instance);

// Brings every value that is out of range to its default, or else to the nearer bound. The report lists each patch,
// with its repairs below it, and shows each control byte of a name or a text as a typed name is fitted, so that every
// entry keeps its one line.
void RepairBank(CPatchBankVersion& bank, bool useDefaults, GT::ATextOut& report, const CZelModuleInstance& instance);

}  // namespace qvl
