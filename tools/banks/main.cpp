// Writes the preset banks and the initial patch from data/patches. Each patch also becomes a state chunk, listed in
// patches/index.txt with its bank, category and name.
#include <fmt/core.h>

#include <fstream>

#include "banks/patch_reader.h"
#include "schema/formats.h"

namespace qvl::banks {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBankHeader = "ZelBankFile00003PG-KAV31";
constexpr size_t kPatchesPerBank = 128, kNameSize = 12;

void WriteFile(const fs::path& path, std::string_view bytes) {
  if (!(std::ofstream(path, std::ios::binary) << bytes << std::flush))
    throw std::runtime_error("cannot write " + path.string());
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void WriteBank(const fs::path& path, std::vector<Patch> patches, const Patch& initial) {
  if (patches.size() > kPatchesPerBank) throw std::runtime_error("too many patches for " + path.string());
  patches.resize(kPatchesPerBank, initial);
  std::string bytes(kBankHeader);
  for (const Patch& patch : patches) bytes += fmt::format("{:{}}{}", patch.name, kNameSize, AsText(patch.record));
  WriteFile(path, bytes);
}

void Main(const fs::path& data, const fs::path& output) {
  const std::vector<schema::Section> sections = schema::ReadSections(data / "schema");
  schema::Schema schema = schema::ReadSchema(sections);
  const schema::EditorModel editor = schema::ReadEditorModel(sections, schema);
  const RecordLayout layout(editor);
  const std::vector<std::string> categories = schema::CategoryNames(schema, editor);
  const Leaf& common = layout.At("fm.pat.com");

  std::map<std::string, std::vector<Patch>> banks;
  std::string index;
  for (const Patch& patch :
       ReadPatches(data / "patches", schema, categories, layout, ReadWaveNames(output / "waves"))) {
    WriteFile(output / "patches" / (patch.name + ".chunk"), AsText(layout.Chunk(patch.record)));
    if (patch.bank.empty()) continue;
    banks[patch.bank].push_back(patch);
    const std::string category =
        patch.isKit ? "Rhythm Set" : categories.at(common.Get(patch.record, *common.Find("CATE")));
    index += fmt::format("{}\t{}\t{}\n", patch.bank, category, patch.name);
  }

  const Patch initial{.name = common.group->text->initText, .record = layout.Initial()};
  WriteBank(output / "install/Script/Initial.bin", {}, initial);
  for (const auto& [name, patches] : banks) WriteBank(output / "install/Patch" / (name + ".bin"), patches, initial);
  WriteFile(output / "patches/index.txt", index);
}

}  // namespace
}  // namespace qvl::banks

int main(int argc, char** argv) {
  try {
    if (argc != 3) throw std::runtime_error("usage: qvl-banks DATA_FOLDER OUTPUT_FOLDER");
    qvl::banks::Main(argv[1], argv[2]);
  } catch (const std::exception& error) {
    fmt::print(stderr, "qvl-banks: {}\n", error.what());
    return 1;
  }
}
