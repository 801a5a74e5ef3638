// The bank file: a magic of 16 characters, the patch-group code, then 128 pairs of a name and a record. It holds no
// sizes, and the bank is named after the file. Call with the UI lock held.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "patches/patch_bank.h"

namespace qvl {

inline constexpr char kBankExtension[] = ".bin";
inline constexpr char kTextBankExtension[] = ".txt";

// By the extension, in any case.
enum class BankFormat { kUnknown, kBinary, kText };
BankFormat SelectBankReader(const std::string& path);

size_t BankFileSize();
std::string EncodeBank(const CPatchBankVersion& bank);
// Records have the size of the initial record, and what follows the last is ignored. Each takes the name in front of
// it. A byte of a name or a record beyond seven bits refuses the file.
std::optional<CPatchBankVersion> DecodeBank(std::string_view bytes, const std::string& name);

std::optional<CPatchBankVersion> ReadBankFile(const std::string& path);
// A failure leaves the file that was there.
bool WriteBankFile(const CPatchBankVersion& bank, const std::string& path);
// Whether the drive has room for a bank's file at the path. No write begins without knowing that it has.
enum class DriveRoom { kEnough, kTooLittle, kUnknown };
DriveRoom RoomForBankFile(const std::string& path);

}  // namespace qvl
