/*
 * Turns a bank's patches into rows of text, rows back into patches, and repairs their values. Each
 * public function builds one CScratchPatch and passes the records through it in turn: Load spreads
 * a record over the copied buffers, the buffers then write, read or repair their values, and
 * StoreInto gathers the bytes again. Both directions walk the leaves in the order that the
 * constructor collected them, so that order is the record's layout.
 */
#include "patches/bank_text.h"

#include <algorithm>
#include <deque>
#include <sstream>

#include "general/files.h"
#include "general/path.h"
#include "general/text.h"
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
    }
  }

  std::deque<CZelStruct>& Buffers() { return buffers_; }

  void Load(const PatchRecord& record) {
    auto next = record.begin();
    // A record has no marks between its leaves, so their sizes alone divide it. It must hold at
    // least as many bytes as all leaves together.
    for (const std::span<uint8_t> leaf : leaves_) next = std::ranges::copy_n(next, std::ssize(leaf), leaf.begin()).in;
  }

  // Leaves the patch shared when nothing differs.
  void StoreInto(SharedPatch& patch) const {
    PatchRecord record;
    for (const std::span<uint8_t> leaf : leaves_) record.insert(record.end(), leaf.begin(), leaf.end());
    if (record != *patch) patch = SharePatch(std::move(record));
  }

 private:
  // The spans in leaves_ point into these elements. A deque does not move them as it grows, which
  // a vector would.
  std::deque<CZelStruct> buffers_;
  std::vector<std::span<uint8_t>> leaves_;
};

std::string WriteTsvPatchRow(CScratchPatch& patch, bool header) {
  std::ostringstream cells;
  for (const CZelStruct& buffer : patch.Buffers()) buffer.WriteText(cells, header);
  const std::string_view line = cells.view();
  // Drops the tab after the last cell. ReadTsvPatchRow puts it back.
  return std::string(line.substr(0, line.rfind('\t')));
}

// False when a cell is missing.
bool ReadTsvPatchRow(const std::string& line, CScratchPatch& patch, bool header) {
  std::istringstream cells(line + '\t');
  for (CZelStruct& buffer : patch.Buffers()) buffer.ReadText(cells, header);
  return !cells.fail();
}

}  // namespace

bool WriteBankTsv(const CPatchBankVersion& bank, const std::string& path, const CZelModuleInstance& instance) {
  CScratchPatch scratch(instance);
  std::vector<std::string> lines{WriteTsvPatchRow(scratch, true)};
  for (const SharedPatch& patch : bank.patches) {
    scratch.Load(*patch);
    lines.push_back(WriteTsvPatchRow(scratch, false));
  }
  return GT::WriteTextLines(path, lines);
}

std::optional<CPatchBankVersion> ReadBankTsv(const std::string& path, const CZelModuleInstance& instance) {
  std::vector<std::string> lines;
  // One header line and 128 patch lines make 129. Further lines are ignored.
  if (!GT::ReadTextLines(path, lines) || lines.size() < 1 + kPatchesPerBank) return std::nullopt;
  CScratchPatch scratch(instance);
  if (!ReadTsvPatchRow(lines.front(), scratch, true)) return std::nullopt;
  CPatchBankVersion bank{.name = GT::CFilePath(path).baseName};
  for (int patch = 0; patch < kPatchesPerBank; ++patch) {
    // The new bank holds the initial record here, so whatever the cells do not set comes from it
    // and not from the row before.
    scratch.Load(*bank.patches[patch]);
    if (!ReadTsvPatchRow(lines[1 + patch], scratch, false)) return std::nullopt;
    scratch.StoreInto(bank.patches[patch]);
  }
  return bank;
}

void RepairBank(CPatchBankVersion& bank, bool useDefaults, GT::ATextOut& report, const CZelModuleInstance& instance) {
  constexpr int kRepairIndent = 4;
  CScratchPatch scratch(instance);
  report.Write(GT::ShowControlCharacters(bank.name) + '\n');
  for (int patch = 0; patch < kPatchesPerBank; ++patch) {
    // Written before the repair, so the line shows the name as the patch still had it.
    report.Write(GT::ShowControlCharacters(FormatPatchLine(bank, patch)) + '\n');
    report.Indent(kRepairIndent);
    scratch.Load(*bank.patches[patch]);
    for (CZelStruct& buffer : scratch.Buffers()) buffer.RepairValues(useDefaults, report);
    scratch.StoreInto(bank.patches[patch]);
    report.Indent(-kRepairIndent);
  }
}

}  // namespace qvl
