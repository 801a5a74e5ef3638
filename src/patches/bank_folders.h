#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "patches/patch_bank.h"

namespace qvl {

// The banks on the disk. The user's folder holds one file for each bank and is the only one written. Installed banks
// and those of an earlier installation are taken over once. Nothing is ever deleted: a file whose bank is gone, or
// whose content this process has not seen, becomes a ".bak" file. Call with the UI lock held.
class CBankFolders {
 public:
  // Every bank that can be read, under a name of its own.
  std::vector<CPatchBank> ScanBankFolders();
  // False when a bank could not be written; its old file then stays as it was.
  bool SaveAllBanks(std::span<const CPatchBank> banks);

 private:
  bool SaveBank(const CPatchBankVersion& bank);

  // What the user's files held when this process last read or wrote them, as hashes by upper-case bank name.
  std::map<std::string, size_t> seen_;
};

}  // namespace qvl
