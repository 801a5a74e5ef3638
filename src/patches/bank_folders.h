// The banks on the disk. The user's folder holds one file for each bank and is the only one written. Installed banks
// and those of an earlier installation are taken over once. Nothing is ever deleted: a file whose bank is gone, or
// that a bank would replace without having read or written it, becomes a ".bak" file. Call with the UI lock held.
#pragma once

#include <span>
#include <vector>

#include "patches/patch_bank.h"

namespace qvl {

// Every bank that can be read, under a name of its own.
std::vector<CPatchBank> ScanBankFolders();
// False when a bank could not be written; its old file then stays as it was.
bool SaveAllBanks(std::span<CPatchBank> banks);

}  // namespace qvl
