#include "patches/bank_file.h"

#include <algorithm>
#include <array>

#include "general/files.h"
#include "general/path.h"
#include "general/plugin_strings.h"
#include "general/text.h"

namespace qvl {
namespace {

// All have one layout; the last is the one that is written.
constexpr std::array<std::string_view, 3> kMagics{"ZelBankFile00001", "ZelBankFile00002", "ZelBankFile00003"};
constexpr std::string_view kGroupCode = PluginStrings::kPatchGroupCode;
// Parameter memory has seven bits in a byte. A higher byte would end the message that carries it to a unit.
constexpr uint8_t kLargestByte = 0x7F;

}  // namespace

BankFormat SelectBankReader(const std::string& path) {
  const std::string extension = GT::ToLower(GT::CFilePath(path).extension);
  if (extension == kBankExtension) return BankFormat::kBinary;
  return extension == kTextBankExtension ? BankFormat::kText : BankFormat::kUnknown;
}

size_t BankFileSize() {
  return kMagics.back().size() + kGroupCode.size() +
         kPatchesPerBank * (kPatchNameLength + GetInitialPatchRecord()->size());
}

std::string EncodeBank(const CPatchBankVersion& bank) {
  std::string bytes;
  bytes.reserve(BankFileSize());
  bytes.append(kMagics.back()).append(kGroupCode);
  for (const SharedPatch& patch : bank.patches) bytes.append(GetPatchName(*patch)).append(patch->begin(), patch->end());
  return bytes;
}

std::optional<CPatchBankVersion> DecodeBank(std::string_view bytes, const std::string& name) {
  if (bytes.size() < BankFileSize()) return std::nullopt;
  const auto take = [&](size_t count) {
    const std::string_view front = bytes.substr(0, count);
    bytes.remove_prefix(count);
    return front;
  };
  if (std::ranges::find(kMagics, take(kMagics.back().size())) == kMagics.end()) return std::nullopt;
  if (take(kGroupCode.size()) != kGroupCode) return std::nullopt;

  const PatchRecord& initial = *GetInitialPatchRecord();
  CPatchBankVersion bank{.name = name};
  for (SharedPatch& patch : bank.patches) {
    const std::string_view patchName = take(kPatchNameLength);
    const std::string_view content = take(initial.size());
    PatchRecord record(content.begin(), content.end());
    SetPatchName(record, patchName);
    if (std::ranges::any_of(record, [](uint8_t byte) { return byte > kLargestByte; })) return std::nullopt;
    if (record != initial) patch = SharePatch(std::move(record));
  }
  return bank;
}

std::optional<CPatchBankVersion> ReadBankFile(const std::string& path) {
  const auto bytes = GT::ReadWholeFile(path, BankFileSize());
  return bytes ? DecodeBank(*bytes, GT::CFilePath(path).baseName) : std::nullopt;
}

bool WriteBankFile(const CPatchBankVersion& bank, const std::string& path) {
  return RoomForBankFile(path) == DriveRoom::kEnough && GT::ReplaceWholeFile(path, EncodeBank(bank));
}

DriveRoom RoomForBankFile(const std::string& path) {
  uint64_t total = 0, available = 0;
  int64_t required = 0;
  if (!GT::GetDiskSpace(path, total, available) || !GT::GetSpaceRequired(path, BankFileSize(), required)) {
    return DriveRoom::kUnknown;
  }
  return static_cast<uint64_t>(required) <= available ? DriveRoom::kEnough : DriveRoom::kTooLittle;
}

}  // namespace qvl
