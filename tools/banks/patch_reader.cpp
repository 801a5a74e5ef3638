/*
 * Builds byte records of patches from the sections of a folder, and a table of waves from lists of
 * names. Sections count in the order in which they are read: a definition must stand before the
 * line that names it, and a patch before the one that copies it, while a bank holds for the
 * patches after it. A patch starts from the layout's initial record; its body lines are written
 * over that in turn, and the options of its head last, so the latest write to a value wins. A name
 * that cannot be found or a number out of range stops the reading.
 */
#include "banks/patch_reader.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "wavechip/wave_records.h"

namespace qvl::banks {
namespace {

using schema::Line;

// The key kept as instance 0 of its struct, so key 36 is instance 15.
constexpr int kLowestRhythmKey = 21;

// Words end at blanks, so a name is written Soft_Pad; it follows that no name can hold an
// underscore.
std::string WithBlanks(std::string text) {
  std::ranges::replace(text, '_', ' ');
  return text;
}

// A place to look for a parameter: a struct, and what its names begin with there.
struct Scope {
  const Leaf* leaf;
  std::string prefix;
};

// Keeps references to the constructor's four arguments, so these must outlive it.
class PatchReader {
 public:
  PatchReader(const schema::Schema& schema, const std::vector<std::string>& categories, const RecordLayout& layout,
              const Waves& waves)
      : schema_(schema), categories_(categories), layout_(layout), waves_(waves) {}

  void Read(const schema::Section& section) {
    const Line& head = section.head;
    const std::string& keyword = head.Word(0);
    if (keyword == "define") {
      // Kept with its @, just as lines write it. Defining the name again replaces the definition
      // for the lines that follow.
      Line& definition = definitions_['@' + head.Word(1)] = head;
      // Leaves just what Expand pastes in. A definition's own @ words are pasted as they stand and
      // are not looked up in turn.
      definition.words.erase(definition.words.begin(), definition.words.begin() + 2);
    } else if (keyword == "bank") {
      bank_ = head.Word(1);
    } else if (keyword == "patch" || keyword == "kit") {
      ReadPatch(section);
    } else {
      head.Fail("unknown keyword " + keyword);
    }
  }

  std::vector<Patch> patches;

 private:
  void ReadPatch(const schema::Section& section) {
    const Line head = Expand(section.head);
    patch_ = {bank_, WithBlanks(head.Word(1)), head.Word(0) == "kit", layout_.Initial()};
    // Names must differ across banks too, since a "like" line finds its model by name alone.
    if (std::ranges::count(patches, patch_.name, &Patch::name) != 0) head.Fail("the name is taken");
    for (const Line& line : section.body) ReadLine(Expand(line));

    // What follows must come after the body, because a "like" line replaces the whole record,
    // including the name.
    const Leaf& common = Block("com");
    common.SetText(patch_.record, patch_.name);
    const Leaf& setup = layout_.At("fm.stp");
    // Written even though the initial record has this value: the model of a "like" line may be of
    // the other kind.
    setup.Set(patch_.record, setup.group->values.front(), patch_.isKit);
    if (!patch_.isKit) Set(head, {{&common}}, "CATE", std::to_string(Category(head, WithBlanks(head.Word(2)))));
    SetAll(head, {{&common}});
    patches.push_back(patch_);
  }

  // A line's own values come after those of the definitions that it names, and so win.
  Line Expand(const Line& line) const {
    // Keeps the place of the line in use, so that errors point there and not at the definition.
    Line result{.place = line.place};
    for (const std::string& word : line.words) {
      if (!word.starts_with('@')) {
        result.words.push_back(word);
        continue;
      }
      const auto found = definitions_.find(word);
      if (found == definitions_.end()) line.Fail(word + " is not defined");
      result.words.insert(result.words.end(), found->second.words.begin(), found->second.words.end());
      result.options.insert(result.options.end(), found->second.options.begin(), found->second.options.end());
    }
    result.options.insert(result.options.end(), line.options.begin(), line.options.end());
    return result;
  }

  void ReadLine(const Line& line) {
    const std::string& keyword = line.Word(0);
    if (keyword == "like") {
      const auto model = std::ranges::find(patches, WithBlanks(line.Word(1)), &Patch::name);
      if (model == patches.end()) line.Fail("there is no such patch above");
      // Overwrites the whole record, so whatever the lines above it in this body have set is lost.
      patch_.record = model->record;
    } else if (keyword == "mix") {
      SetAll(line, {{&Block("tmt")}});
    } else if (keyword == "tone" || keyword == "key") {
      for (size_t i = 1; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        // A lone number becomes a range of itself, 3 turning into 3..3, so that one loop serves
        // both forms.
        const auto [first, last] = line.Range(word.find("..") == word.npos ? word + ".." + word : word);
        for (int n = first; n <= last; ++n) keyword == "tone" ? ReadTone(line, n) : ReadKey(line, n);
      }
    } else if (keyword == "mfx") {
      ReadEffect(line, "mfx", "EFX_TYPE");
    } else if (keyword == "chorus") {
      ReadEffect(line, "cho", "CHO_TYPE");
    } else if (keyword == "reverb") {
      ReadEffect(line, "rev", "REV_TYPE");
    } else {
      line.Fail("unknown keyword " + keyword);
    }
  }

  void ReadTone(const Line& line, int tone) {
    // Tones count from 1 in the text and from 0 in the layout. A parameter that the tone's own
    // struct lacks is looked up in the shared one, where SW of tone 2 is TMT2_SW.
    SetAll(line, {{&Block("t", tone - 1)}, {&Block("tmt"), fmt::format("TMT{}_", tone)}});
  }

  void ReadKey(const Line& line, int key) {
    const Leaf& leaf = Block("t", key - kLowestRhythmKey);
    SetAll(line, {{&leaf}, {&leaf, "WMT1_"}});
  }

  void ReadEffect(const Line& line, const std::string& block, const std::string& typeParameter) {
    std::vector<Scope> scopes{{&Block(block)}};
    // Without a type the record keeps the one it has, and just the block's own parameters can be
    // set.
    if (line.words.size() > 1) {
      const Leaf* type = layout_.FindType("fm." + block, line.words[1]);
      if (!type) line.Fail("there is no type " + line.words[1]);
      // The type's position in its family, found by subtracting pointers, which needs the effect
      // to lie in that very array.
      const auto number = type->group->effect - schema_.FamilyNamed(line.words[0]).types.data();
      Set(line, scopes, typeParameter, std::to_string(number));
      // Goes in front, so that the type's own parameters are found before those of the block.
      scopes.insert(scopes.begin(), {type});
    }
    SetAll(line, scopes);
  }

  void SetAll(const Line& line, const std::vector<Scope>& scopes) {
    for (const auto& [name, text] : line.options) {
      if (name == "name") {
        scopes.front().leaf->SetText(patch_.record, WithBlanks(text));
      } else if (name == "wave") {
        SetWave(line, scopes, text);
      } else if (name == "wave2") {
        // The second wave has its own prefix, which replaces those of the scopes passed in.
        SetWave(line, {{scopes.front().leaf, "WMT2_"}}, text);
      } else {
        Set(line, scopes, name, text);
      }
    }
  }

  void SetWave(const Line& line, const std::vector<Scope>& scopes, const std::string& name) {
    const auto found = waves_.find(WithBlanks(name));
    if (found == waves_.end()) line.Fail("there is no wave " + name);
    const WaveChoice& wave = found->second;
    Set(line, scopes, "SW", "1");
    // Fills four values in a row, so it relies on the struct keeping group, set, left and right
    // together in this order.
    Set(line, scopes, "WAV_GTYPE", fmt::format("{},{},{},{}", wave.group, wave.set, wave.left, wave.right));
  }

  // Writes a list separated by commas to consecutive values, starting at the named one, in the
  // first scope that has it. An empty list changes nothing.
  void Set(const Line& line, const std::vector<Scope>& scopes, const std::string& name, const std::string& list) {
    for (const auto& [leaf, prefix] : scopes) {
      const schema::EditorValue* value = leaf->Find(prefix + name);
      if (!value) continue;
      std::istringstream items(list);
      for (std::string item; std::getline(items, item, ','); ++value) {
        // Must come before the value is used, as the pointer may now be one past the last.
        if (value == &leaf->group->values.back() + 1) line.Fail("the list of " + name + " is too long");
        // From the text's units to those of the record: with a zero of 64, -3 becomes 61. The
        // limits below are in the record's units.
        const int number = line.Number(item) + value->zero;
        if (number < value->minimum || number > value->maximum)
          line.Fail(item + " is out of range for " + value->automationName);
        leaf->Set(patch_.record, *value, number);
      }
      return;
    }
    line.Fail("there is no parameter " + name);
  }

  int Category(const Line& line, const std::string& name) const {
    const auto found = std::ranges::find(categories_, name);
    if (found == categories_.end()) line.Fail("there is no category " + name);
    return static_cast<int>(found - categories_.begin());
  }

  const Leaf& Block(const std::string& name, int instance = 0) const {
    return layout_.At((patch_.isKit ? "fm.rhy." : "fm.pat.") + name, instance);
  }

  const schema::Schema& schema_;
  const std::vector<std::string>& categories_;
  const RecordLayout& layout_;
  const Waves& waves_;
  std::map<std::string, Line> definitions_;
  std::string bank_;
  Patch patch_;
};

void AddWaves(const std::filesystem::path& path, int group, int set, Waves& waves) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  for (std::string line; std::getline(file, line);) {
    const int number = std::stoi(line);
    const std::string name = line.substr(line.find(':') + 1);
    // Keeps the first entry when a name comes twice.
    waves.try_emplace(name, WaveChoice{group, set, number, 0});
    if (name.ends_with(" L")) {
      // Takes the right half to be the next number: "12:Piano L" makes "Piano" the pair 12 and 13,
      // while "Piano L" itself has 0 on the right.
      waves.try_emplace(name.substr(0, name.size() - 2), WaveChoice{group, set, number, number + 1});
    }
  }
}

}  // namespace

Waves ReadWaveNames(const std::filesystem::path& folder) {
  Waves waves;
  // Read first, so a name found in both lists means the internal wave.
  AddWaves(folder / "internal_names.txt", 0, chip::kInternalImageId, waves);
  AddWaves(folder / "expansion_names.txt", 1, chip::kExpansionImageId, waves);
  return waves;
}

std::vector<Patch> ReadPatches(const std::filesystem::path& folder, const schema::Schema& schema,
                               const std::vector<std::string>& categories, const RecordLayout& layout,
                               const Waves& waves) {
  PatchReader reader(schema, categories, layout, waves);
  for (const schema::Section& section : schema::ReadSections(folder)) reader.Read(section);
  // A member is not moved out of by a plain return, so without this the patches would be copied.
  return std::move(reader.patches);
}

}  // namespace qvl::banks
