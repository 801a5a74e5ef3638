#include "patches/bank_text.h"

#include <algorithm>
#include <deque>

#include "general/files.h"
#include "general/numbers.h"
#include "general/path.h"
#include "patches/patch_id.h"

namespace qvl {
namespace {

// Copies of an instance's sound buffers, which no handler hears.
class CScratchPatch {
 public:
  explicit CScratchPatch(const CZelModuleInstance& instance) {
    for (const CZelStruct* original : CollectPatchBuffers(instance)) {
      CZelStruct& copy = buffers_.emplace_back(*original);
      copy.Attach(original->GetParent());
      copy.ForEachLeaf([this](CZelStruct& leaf) { leaves_.push_back(leaf.GetData()); });
      copy.ForEachValue([this](CZelValue& value) { values_.push_back(&value); });
    }
  }

  const std::vector<CZelValue*>& Values() const { return values_; }

  void Load(const PatchRecord& record) {
    auto next = record.begin();
    for (const std::span<uint8_t> leaf : leaves_) next = std::ranges::copy_n(next, std::ssize(leaf), leaf.begin()).in;
  }

  // Leaves the patch shared when nothing differs.
  void StoreInto(SharedPatch& patch) const {
    PatchRecord record;
    for (const std::span<uint8_t> leaf : leaves_) record.insert(record.end(), leaf.begin(), leaf.end());
    if (record != *patch) patch = SharePatch(std::move(record));
  }

 private:
  std::deque<CZelStruct> buffers_;
  std::vector<std::span<uint8_t>> leaves_;
  std::vector<CZelValue*> values_;
};

std::string NameCell(const CZelValue& value) { return value.GetName(); }

// Fitting a text takes out any tab or line break.
std::string ContentCell(const CZelValue& value) {
  return value.GetDefinition().IsString() ? value.FitString(value.GetString()) : std::to_string(value.GetNumber());
}

std::string WriteTsvPatchRow(const CScratchPatch& patch, std::string (*cell)(const CZelValue&)) {
  std::string line;
  for (const CZelValue* value : patch.Values()) line += cell(*value) + '\t';
  if (!line.empty()) line.pop_back();
  return line;
}

bool ReadTsvPatchRow(std::string_view line, const CScratchPatch& patch) {
  std::vector<std::pair<CZelValue*, std::string_view>> texts;
  size_t begin = 0;
  for (CZelValue* value : patch.Values()) {
    if (begin > line.size()) return false;
    const std::string_view cell = line.substr(begin, line.find('\t', begin) - begin);
    begin += cell.size() + 1;
    if (value->GetDefinition().IsString()) {
      texts.emplace_back(value, cell);
    } else {
      value->SetNumber(GT::ParseLong(cell));
    }
  }
  // A name's characters also have cells as numbers, but the text is what a person edits.
  for (const auto& [value, text] : texts) value->SetString(text);
  return true;
}

}  // namespace

bool WriteBankTsv(const CPatchBankVersion& bank, const std::string& path, const CZelModuleInstance& instance) {
  CScratchPatch scratch(instance);
  std::vector<std::string> lines{WriteTsvPatchRow(scratch, NameCell)};
  for (const SharedPatch& patch : bank.patches) {
    scratch.Load(*patch);
    lines.push_back(WriteTsvPatchRow(scratch, ContentCell));
  }
  return GT::WriteTextLines(path, lines);
}

std::optional<CPatchBankVersion> ReadBankTsv(const std::string& path, const CZelModuleInstance& instance) {
  std::vector<std::string> lines;
  if (!GT::ReadTextLines(path, lines) || lines.size() < 1 + kPatchesPerBank) return std::nullopt;
  CScratchPatch scratch(instance);
  CPatchBankVersion bank{.name = GT::CFilePath(path).baseName};
  for (int patch = 0; patch < kPatchesPerBank; ++patch) {
    scratch.Load(*bank.patches[patch]);
    if (!ReadTsvPatchRow(lines[1 + patch], scratch)) return std::nullopt;
    scratch.StoreInto(bank.patches[patch]);
  }
  return bank;
}

void RepairBank(CPatchBankVersion& bank, bool useDefaults, GT::ATextOut& report, const CZelModuleInstance& instance) {
  constexpr int kRepairIndent = 4;
  CScratchPatch scratch(instance);
  report.Write(bank.name + '\n');
  for (int patch = 0; patch < kPatchesPerBank; ++patch) {
    report.Write(FormatPatchLine(bank, patch) + '\n');
    report.Indent(kRepairIndent);
    scratch.Load(*bank.patches[patch]);
    for (CZelValue* value : scratch.Values()) value->Repair(useDefaults, report);
    scratch.StoreInto(bank.patches[patch]);
    report.Indent(-kRepairIndent);
  }
}

}  // namespace qvl
