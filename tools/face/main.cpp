// Writes Script.xml and its pictures: the schema's structs, the MIDI ports, and the views that data/editor lays out.
// Beside them, the program's icon.
#include <fmt/core.h>

#include <fstream>
#include <sstream>

#include "face/layout.h"
#include "face/program_icon.h"
#include "schema/write_structs.h"

namespace qvl::face {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ostringstream text;
  // Streaming an empty buffer sets the fail bit, so an empty file throws just as a missing one
  // does.
  if (!(text << std::ifstream(path).rdbuf())) throw std::runtime_error("cannot read " + path.string());
  return text.str();
}

// A line is a count of entries, then the name of their submenu unless they stand at the top.
std::vector<std::string> ReadDivision(const std::vector<schema::Line>& lines) {
  std::vector<std::string> division;
  for (const schema::Line& line : lines) {
    // "5 Basic" gives "/Basic" and then "5", while a bare "5" gives only "5"; the slash tells
    // names from counts.
    if (line.words.size() > 1) division.push_back('/' + line.words[1]);
    division.push_back(line.Word(0));
  }
  return division;
}

// The tables that controls look up by name.
void AddNamedTables(const schema::Schema& schema, const schema::EditorModel& editor, const Cells& cells,
                    Script& script) {
  constexpr int kLowestRhythmKey = 21, kRhythmKeyCount = 88;
  const Parameter key = cells.Find("EMRT_SRC_KEY");
  const std::vector<std::string> keys = schema::FormatOf(schema, *key.group, *key.value).texts;
  // The two pointers mark a range that excludes its end, so the table holds the texts of keys 21
  // to 108.
  script.StringTable({&keys[kLowestRhythmKey], &keys[kLowestRhythmKey + kRhythmKeyCount]}, "rhythmKeyTable");
  script.StringTable(schema::CategoryNames(schema, editor), "categoryTable");
}

// Reads the data, fills the tables in Cells, builds the layout and only then writes Script.xml.
// The tables have to be complete before BuildLayout, since that is when the cells that depend on
// them are made.
void Main(const fs::path& data, const fs::path& font, const fs::path& output) {
  const std::vector<schema::Section> schemaSections = schema::ReadSections(data / "schema");
  schema::Schema schema = schema::ReadSchema(schemaSections);
  const schema::EditorModel editor = schema::ReadEditorModel(schemaSections, schema);
  const std::vector<schema::Section> sections = schema::ReadSections(data / "editor");

  const FontMetrics metrics(font);
  Script script;
  Cells cells(schema, editor, metrics, script);
  for (const auto& [head, body] : sections) {
    if (head.Word(0) == "menu") cells.divisions[head.Word(1)] = ReadDivision(body);
    if (head.Word(0) == "choices") {
      for (size_t i = 2; i < head.words.size(); ++i) cells.choices[head.Word(1)].push_back(head.Number(head.Word(i)));
      for (const schema::Line& line : body) {
        // The first word is the value that sounds, and the rest are those it stands in for: "2 3
        // 5" makes both 3 and 5 play as 2.
        for (size_t i = 1; i < line.words.size(); ++i)
          cells.playsAs[head.Word(1)][line.Number(line.Word(i))] = line.Number(line.Word(0));
      }
    }
    if (head.Word(0) == "waves") {
      // The group must be 0 or 1, as at() throws for anything else. The names are read from the
      // output folder, so they have to be there before this program runs.
      cells.waveMenus.at(head.Number(head.Word(1))) =
          ReadWaveMenu(output / "waves" / (head.Word(2) + "_names.txt"), body);
    }
  }
  AddNamedTables(schema, editor, cells, script);
  BuildLayout(sections, schema, editor, cells, script);

  const fs::path folder = output / "install/Script";
  script.SavePictures(folder);
  std::ofstream file(folder / "Script.xml");
  file << "<script>\n"
       << schema::StructDefinitions(editor) << ReadFile(data / "editor/ports.xml") << script.Text() << "</script>\n";
  // Flushing here brings out errors of opening and writing alike; left to the destructor, they
  // would pass unnoticed.
  if (!file.flush()) throw std::runtime_error("cannot write Script.xml");
  SaveProgramIcon(output / "icon/program.ico");
}

}  // namespace
}  // namespace qvl::face

int main(int argc, char** argv) {
  try {
    if (argc != 4) throw std::runtime_error("usage: qvl-face DATA_FOLDER FONT_FILE OUTPUT_FOLDER");
    qvl::face::Main(argv[1], argv[2], argv[3]);
  } catch (const std::exception& error) {
    fmt::print(stderr, "qvl-face: {}\n", error.what());
    return 1;
  }
}
