/*
 * Writes patch numbers in the chosen format and builds on them the lines that menus, reports and
 * patch lists show for a patch. The format is one setting for the whole program, loaded from and
 * saved to the profile.
 */
#include "patches/patch_id.h"

#include "general/files.h"
#include "general/profile.h"
#include "general/text.h"
#include "patches/bank_file.h"
#include "uiframework/folders.h"

namespace qvl {
namespace {

enum Format : int32_t { kRunningNumber, kNumberedGroups, kLetteredGroups, kFormatCount };

constexpr char kFormatSetting[] = "Patch/Format";
constexpr int kGroupSize = 8;

int32_t format = kRunningNumber;

}  // namespace

std::string FormatPatchId(int patch, const std::string& suffix) {
  // Patch 20 is in group 2 as member 5, which gives "021", "03-5" or "C-5". The last patch, 127,
  // gives "128", "16-8" or "P-8".
  const int group = patch / kGroupSize, member = patch % kGroupSize + 1;
  switch (format) {
    case kRunningNumber: return GT::FormatString("%03d", patch + 1) + suffix;
    case kNumberedGroups: return GT::FormatString("%02d-%d", group + 1, member) + suffix;
    case kLetteredGroups: return GT::FormatString("%c-%d", 'A' + group, member) + suffix;
    default: return {};
  }
}

std::string FormatPatchLine(const CPatchBankVersion& bank, int patch) {
  return FormatPatchId(patch, ": ") + GetPatchName(*bank.patches[patch]);
}

// Unsigned, so that the remainder is in range whatever number the profile held: -1 becomes 0.
void CyclePatchIdFormat() { format = (static_cast<uint32_t>(format) + 1) % kFormatCount; }
// The present format is the fallback, so a missing setting changes nothing.
void LoadPatchIdFormat() { format = GT::GetIniProfile().ReadInt(kFormatSetting, format); }
void SavePatchIdFormat() { GT::GetIniProfile().WriteInt(kFormatSetting, format); }

void WritePatchList(const CPatchBankVersion& bank) {
  std::vector<std::string> lines;
  lines.reserve(kPatchesPerBank);
  for (int patch = 0; patch < kPatchesPerBank; ++patch) {
    lines.push_back(GT::ShowControlCharacters(FormatPatchLine(bank, patch)));
  }
  GT::WriteTextLines(CZelFolders::Instance().userData + '/' + bank.name + kTextBankExtension, lines);
}

}  // namespace qvl
