// How patch numbers are shown: as 010, 02-2 or B-2. One choice serves the process. Call with the UI lock held.
#pragma once

#include <string>

#include "patches/patch_bank.h"

namespace qvl {

// Empty, even of the suffix, while the setting names no format.
std::string FormatPatchId(int patch, const std::string& suffix);
// Such as "010: Warm Pad    ".
std::string FormatPatchLine(const CPatchBankVersion& bank, int patch);

void CyclePatchIdFormat();
void LoadPatchIdFormat();
void SavePatchIdFormat();

// Writes a line for each patch into a text file named after the bank, in the user's bank folder. A held name's control
// bytes show as a typed name is fitted, so that a NUL does not end its line and a line feed does not break it.
void WritePatchList(const CPatchBankVersion& bank);

}  // namespace qvl
