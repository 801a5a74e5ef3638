// Turns data/schema into the engine's tables.
#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "schema/formats.h"
#include "schema/write_tables.h"

namespace qvl::schema {
namespace {

// Binary mode keeps the line ends as generated on every platform. The flush pushes the text out
// before the stream is tested; without it a full disk could go unnoticed until the destructor,
// which reports nothing.
void Write(const std::filesystem::path& path, const std::string& text) {
  if (!(std::ofstream(path, std::ios::binary) << text << std::flush))
    throw std::runtime_error("cannot write " + path.string());
}

// The texts themselves are dropped here. FormatOf is called because it throws, so a bad format
// stops the run before Generate writes its first table.
void CheckFormats(const Schema& schema, const EditorModel& editor) {
  for (const EditorStruct& group : editor) {
    for (const EditorValue& value : group.values) FormatOf(schema, group, value);
  }
}

void Generate(const std::filesystem::path& source, const std::filesystem::path& output) {
  const std::vector<Section> sections = ReadSections(source);
  Schema schema = ReadSchema(sections);
  const EditorModel editor = ReadEditorModel(sections, schema);
  CheckFormats(schema, editor);

  const std::filesystem::path tables = output / "src" / "tables";
  Write(tables / "param_numbers.h", ParamNumbersHeader(schema));
  Write(tables / "effect_param_numbers.h", EffectParamNumbersHeader(schema));
  Write(tables / "block_catalogue.h", BlockCatalogueHeader(schema));
  Write(tables / "table_data.h", TableDataHeader(schema));
  Write(tables / "descriptors.cpp", DescriptorsSource(schema));
  Write(tables / "automation_data.cpp", AutomationSource(editor));
}

}  // namespace
}  // namespace qvl::schema

int main(int argc, char** argv) {
  // argv[0] is the program, so two folders make 3. A wrong call ends with 2, a failed run with 1.
  if (argc != 3) {
    fmt::print(stderr, "Usage: qvl-schema SCHEMA_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    qvl::schema::Generate(argv[1], argv[2]);
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
