/*
 * Turns the parsed sections into a tree of panels and controls, starting from the panel named
 * main. One builder walks a section line by line and picks the action by the line's first word;
 * "show" leads into another section, and "pages" into those that have a tab. Rows and graphs go to
 * the card opened last, and names take a prefix kept from an earlier card, so the order of lines
 * matters. Conditions are text in postfix order, with commas between the terms.
 */
#include "face/layout.h"

#include <fmt/core.h>

#include <algorithm>
#include <regex>

#include "face/artwork.h"

namespace qvl::face {
namespace {

using schema::Line;
using schema::Section;

// Each sound mode has its own list of pages and remembers its own place in it.
struct SoundMode {
  std::string name, condition, pageValue;
};
// AddTypes uses the first entry's condition to choose between its two parameters, so patch has to
// stay first.
const SoundMode kSoundModes[] = {{"patch", "fm.stp.soundMode,1,!=", "kt.gl.patState"},
                                 {"rhythm", "fm.stp.soundMode,1,==", "kt.gl.rhyState"}};

const std::map<std::string, Color> kColors = {{"window", kWindow}, {"bar", kBar},       {"card", kCard},
                                              {"well", kWell},     {"accent", kAccent}, {"dimAccent", kDimAccent},
                                              {"raised", kRaised}};

Rect ReadRect(const Line& line, size_t first) {
  const auto number = [&](size_t i) { return line.Number(line.Word(first + i)); };
  return {number(0), number(1), number(2), number(3)};
}

// The name of a sound mode stands for that mode's condition; other text passes through unchanged,
// and a line without the option gets an empty condition.
std::string Condition(const Line& line) {
  const std::string condition = line.Option("when").value_or("");
  const auto* mode = std::ranges::find(kSoundModes, condition, &SoundMode::name);
  return mode == std::end(kSoundModes) ? condition : mode->condition;
}

// A card, and where its next row goes.
struct Card {
  // Columns and rows count from 0, inside the padding and below the title. A cell that would stick
  // out on the right or at the bottom throws, as a card does not grow to suit its rows.
  Rect Cell(int column, int row, int span) const {
    const Rect cell{kCardPadding + column * ColumnWidth(), kCardTitleHeight + row * kBandPitch, span * ColumnWidth(),
                    kCellHeight};
    if (column + span > columns || cell.y + cell.height > rect.height)
      throw std::runtime_error("the card is too small");
    return cell;
  }
  int ColumnWidth() const { return (rect.width - 2 * kCardPadding) / columns; }

  Panel* panel = nullptr;
  Rect rect;
  int columns = 1;
  int nextRow = 0;
};

struct EffectSection {
  std::string title;
  int columns;
  std::vector<Parameter> parameters;
};

// An effect's steps get a card of their own, and so does whatever shapes its output at the end.
std::vector<EffectSection> SectionsOf(const schema::EditorStruct& group, bool assigns) {
  static const std::regex step("Step \\d+"), outputLabel("(Low|High) Gain|Balance|Mix|Pan|Level");
  EffectSection steps{"Steps", 8}, settings{group.effect->label, 10}, output{"Output", 10},
      destinations{"Destinations", 4};
  for (const schema::EditorValue& value : group.values) {
    const schema::Presentation& shown = value.presentation;
    EffectSection& section = shown.path.starts_with("ctrlAssign")  ? destinations
                             : std::regex_match(shown.label, step) ? steps
                                                                   : settings;
    section.parameters.push_back(Cells::Of(group, value));
  }
  // Control assigns are returned alone or left out, so showing both them and the settings takes
  // two calls.
  if (assigns) return {destinations};
  // Works backwards from the last setting and inserts at the front, which keeps the order: Rate,
  // Low Gain, High Gain, Level leaves Rate in the settings and moves the other three. The size
  // check keeps one setting behind and lets the next line look at the one before the last.
  while (settings.parameters.size() > 1 && std::regex_match(settings.parameters.back().label, outputLabel)) {
    // A High Gain counts as output only with a Low Gain right before it. After a Mid Gain it stays
    // a setting, and so does whatever precedes it.
    if (settings.parameters.back().label == "High Gain" && settings.parameters.end()[-2].label != "Low Gain") break;
    output.parameters.insert(output.parameters.begin(), settings.parameters.back());
    settings.parameters.pop_back();
  }
  return {steps, settings, output};
}

class LayoutBuilder {
 public:
  LayoutBuilder(const std::vector<Section>& sections, const schema::Schema& schema, const schema::EditorModel& editor,
                Cells& cells, Script& script)
      : sections_(sections), schema_(schema), editor_(editor), cells_(cells), script_(script) {}

  void Build() {
    const Section& main = Named("main");
    const Rect rect = ReadRect(main.head, 2);
    script_.root.attributes = {{"name", "main"},
                               {"size", Pair(rect.width, rect.height)},
                               {"zoomValueRef", "kt.gl.mainZoom"},
                               {"textWriterRef", "overlay"}};
    script_.root.SetColor(kWindow);
    Fill(script_.root, main);
  }

 private:
  const Section& Named(const std::string& name) const {
    const auto found = std::ranges::find_if(
        sections_, [&](const Section& s) { return s.head.Word(0) == "panel" && s.head.Word(1) == name; });
    if (found == sections_.end()) throw std::runtime_error("there is no panel " + name);
    return *found;
  }

  void Fill(Panel& panel, const Section& section) {
    for (const Line& line : section.body) {
      try {
        Add(panel, line);
      } catch (const std::runtime_error& error) {
        line.Fail(error.what());
      }
    }
  }

  void Add(Panel& panel, const Line& line) {
    const std::string& keyword = line.Word(0);
    if (keyword == "show") {
      // The place, color and condition come from the shown section's own head, not from this line.
      const Section& section = Named(line.Word(1));
      Fill(AddPanel(panel, section.head, 2), section);
    } else if (keyword == "fill") {
      AddPanel(panel, line, 1);
    } else if (keyword == "text") {
      panel.AddText(ReadRect(line, 1), line.Word(5), line.Option("style").value_or("note"));
    } else if (keyword == "control") {
      AddControl(panel, line);
    } else if (keyword == "menu") {
      const Rect rect = ReadRect(line, 1);
      cells_.AddChoice(panel.AddPanel(rect, Condition(line)), cells_.Find(line.Word(5)),
                       {0, 0, rect.width, rect.height});
    } else if (keyword == "keyboard") {
      AddKeyboard(panel, line);
    } else if (keyword == "pages") {
      AddPages(panel);
    } else if (keyword == "card") {
      AddCard(panel, line);
    } else if (keyword == "row") {
      AddRow(line);
    } else if (keyword == "graph") {
      AddGraph(line);
    } else if (keyword == "types") {
      AddTypes(panel, line);
    } else {
      throw std::runtime_error("unknown keyword " + keyword);
    }
  }

  // `firstNumber` is the word where the rectangle starts: 2 after a panel's keyword and name, 1
  // after a bare "fill".
  Panel& AddPanel(Panel& parent, const Line& line, size_t firstNumber) {
    const Rect rect = ReadRect(line, firstNumber);
    const std::string color = line.Option("color").value_or("");
    Panel& panel =
        color == "card" ? script_.AddCard(parent, rect, Condition(line)) : parent.AddPanel(rect, Condition(line));
    if (!color.empty() && color != "card") panel.SetColor(kColors.at(color));
    if (const auto index = line.Option("scroll")) {
      // Steps after the first each add a position further up: with y 0, height 300 and 3 steps, y
      // is -100 and then -200. Multiplying before dividing keeps rounding errors from adding up.
      for (int step = 1; step < line.NumberOption("steps", 1); ++step) {
        panel.attributes.emplace_back("position",
                                      Pair(rect.x, rect.y - step * rect.height / line.NumberOption("steps", 1)));
      }
      panel.attributes.emplace_back("positionIndex", *index);
    }
    return panel;
  }

  void AddControl(Panel& panel, const Line& line) {
    const Rect rect = ReadRect(line, 2);
    Attributes attributes;
    if (line.words.size() > 6) attributes.emplace_back("label", line.words[6]);
    // An option that matches none of the special names becomes an attribute as it stands, so a
    // misspelt one raises no error here.
    for (const auto& [name, text] : line.options) {
      if (name == "picture") {
        cells_.AddPicture(text, rect, attributes);
      } else if (name == "value") {
        attributes.emplace_back("valueRef", cells_.Find(text).path);
      } else if (name == "shows") {
        std::ranges::copy(cells_.ValueText(cells_.Find(text)), std::back_inserter(attributes));
      } else if (name.ends_with("Color") || name == "color") {
        attributes.emplace_back(name, ColorText(kColors.at(text)));
      } else if (name.ends_with("Position") || name.ends_with("Size")) {
        const size_t comma = text.find(',');
        attributes.emplace_back(name, Pair(line.Number(text.substr(0, comma)), line.Number(text.substr(comma + 1))));
      } else {
        attributes.emplace_back(name, text);
      }
    }
    panel.AddControl(line.Word(1), rect, attributes);
  }

  void AddKeyboard(Panel& panel, const Line& line) {
    constexpr std::string_view kShapes = "pbnbnpbnbnbnpp";  // From C, then the lowest and the highest key.
    const Rect rect = ReadRect(line, 1);
    Attributes attributes = line.options;
    attributes.emplace_back("bitmapRef", script_.Bitmap("keys", kKeyPictureCount * kWhiteKeyWidth, rect.height));
    // Each shape gets two rectangles, released and then pressed. The pressed one lies a full
    // keyboard height lower in the bitmap: at height 60, a white key spans 0 to 60 and then 60 to
    // 120.
    for (size_t shape = 0; shape < kShapes.size(); ++shape) {
      const bool black = kShapes[shape] == 'b';
      const int left = kWhiteKeyWidth * (black ? kBlackKey : kShapes[shape] == 'n' ? kNotchedWhiteKey : kPlainWhiteKey);
      for (int pressed = 0; pressed < 2; ++pressed) {
        const int top = pressed * rect.height;
        const int right = left + (black ? kBlackKeyWidth : kWhiteKeyWidth),
                  bottom = top + (black ? BlackKeyHeight(rect.height) : rect.height);
        attributes.emplace_back("chromaticRect",
                                fmt::format("{},{},{},{}", shape, pressed, Pair(left, top), Pair(right, bottom)));
      }
    }
    panel.AddControl("keyboardX", rect, attributes);
  }

  // Works in two passes. The first lays out the tabs of each sound mode and gathers the conditions
  // under which a page shows; the second builds each page once, even if both modes list it.
  void AddPages(Panel& body) {
    constexpr int kTabHeight = 24, kHeadingHeight = 26, kSideMargin = 8;
    const int tabWidth = kPageArea.x - 3 * kSideMargin;
    std::map<const Section*, std::string> conditions;
    for (const SoundMode& mode : kSoundModes) {
      Panel& sidebar = body.AddPanel({0, 0, kPageArea.x - kSideMargin, kPageArea.height}, mode.condition);
      std::string heading;
      int y = 0, index = 0;
      for (const Section& page : sections_) {
        // A page without "when" is listed in both modes. One that belongs to the other mode is
        // skipped before it is numbered, so a page may have different numbers in the two lists.
        if (page.head.Word(0) != "page" || page.head.Option("when").value_or(mode.name) != mode.name) continue;
        if (heading != page.head.Word(1)) {
          sidebar.AddText({kSideMargin + 10, y + 10, tabWidth, kHeadingHeight - 10}, heading = page.head.Word(1),
                          "heading");
          y += kHeadingHeight;
        }
        const Rect tab{kSideMargin, y, tabWidth, kTabHeight};
        const std::string number = std::to_string(index++);
        Attributes attributes{
            {"label", page.head.Word(2)}, {"valueRef", mode.pageValue}, {"onValue", number}, {"offValue", number}};
        cells_.AddPicture("tab", tab, attributes);
        sidebar.AddControl("latchButton", tab, attributes);
        y += kTabHeight;

        const std::string shown = fmt::format("{},{},{},==,&&", mode.condition, mode.pageValue, number);
        std::string& condition = conditions[&page];
        // A page in both lists shows if either condition holds. As number 3 for patches and 2 for
        // rhythms, it gets "fm.stp.soundMode,1,!=,kt.gl.patState,3,==,&&", then
        // "fm.stp.soundMode,1,==,kt.gl.rhyState,2,==,&&" and at last "||".
        condition = condition.empty() ? shown : condition + ',' + shown + ",||";
      }
    }
    // The keys point into one vector, so the map runs through the pages in section order. That
    // matters because prefix_ carries over from one page to the next.
    for (const auto& [page, condition] : conditions) {
      Panel& panel = body.AddPanel(kPageArea, condition);
      panel.AddText({4, 0, 180, kStripHeight}, page->head.Word(2), "title");
      Fill(panel, *page);
    }
  }

  void AddCard(Panel& page, const Line& line) {
    const Rect grid = ReadRect(line, 2);
    OpenCard(page, line.Word(1), grid, line.NumberOption("columns", grid.width), Condition(line));
    prefix_ = line.Option("of").value_or(prefix_);
  }

  // Takes the place in grid units, columns across and bands down, and leaves the gap at the right
  // and the bottom. Replacing card_ also sets nextRow back to 0, so the rows that follow start at
  // the top of this card.
  void OpenCard(Panel& page, const std::string& title, Rect grid, int columns, const std::string& condition = "") {
    if (grid.y + grid.height > kBandCount) throw std::runtime_error("there is no room for the card " + title);
    const Rect rect{grid.x * kColumnPitch, kStripHeight + grid.y * kBandPitch, grid.width * kColumnPitch - kCardGap,
                    grid.height * kBandPitch - kCardGap};
    card_ = {&script_.AddCard(page, rect, condition), rect, columns};
    if (!title.empty()) card_.panel->AddText({12, 5, rect.width - 24, kCardTitleHeight - 4}, title, "cardTitle");
  }

  // Names take the prefix of the last card that gave one, unless they begin with a slash.
  Parameter Find(const Line& line, const std::string& name) const {
    return cells_.Find(name.starts_with('/') ? name.substr(1) : prefix_ + '_' + name, line.Option("tone").value_or(""));
  }

  // Places cells from the left. In "A - B+", where A and B need one column each, A takes column 0,
  // column 1 stays empty and B takes columns 2 and 3.
  void AddRow(const Line& line) {
    int column = 0;
    for (size_t i = 1; i < line.words.size(); ++i) {
      if (line.words[i] == "-") {
        ++column;
        continue;
      }
      const bool wider = line.words[i].ends_with('+');
      // `wider` counts as 1 here and in the span: it cuts off the plus sign, then adds a column.
      const Parameter parameter = Find(line, line.words[i].substr(0, line.words[i].size() - wider));
      const int span = cells_.Span(parameter, card_.ColumnWidth()) + wider;
      cells_.Add(*card_.panel, parameter, card_.Cell(column, card_.nextRow, span));
      column += span;
    }
    ++card_.nextRow;
  }

  // The rectangle is in the card's own pixels. Options that end in "Ref", and further words, name parameters.
  void AddGraph(const Line& line) {
    const std::string& type = line.Word(1);
    Attributes attributes;
    if (type == "fadeRange") {
      attributes = {{"displayRange", "0,127"},
                    {"color", ColorText(kWell)},
                    {"color", ColorText(kDimAccent)},
                    {"color", ColorText(kAccent)}};
    } else {
      attributes = {{"backColor", ColorText(kWell)}, {"lineColor", ColorText(kAccent)}};
      if (type != "envelope") attributes.emplace_back("axisColor", ColorText(kRaised));
    }
    for (size_t i = 6; i < line.words.size(); ++i) {
      const std::string& name = line.words[i];
      // An envelope's attribute is named after the last two characters of the parameter's name, so
      // a name ending in T1 sets T1ValueRef.
      attributes.emplace_back(type == "envelope" ? name.substr(name.size() - 2) + "ValueRef" : "valueRef",
                              Find(line, name).path);
    }
    const Rect rect = ReadRect(line, 2);
    card_.panel->AddControl(type, rect, attributes);
    if (auto caption = line.Option("caption")) {
      std::ranges::replace(*caption, '_', ' ');
      // The caption takes the 48 pixels to the left of the graph, so the graph's x has to leave
      // room for it.
      card_.panel->AddText({rect.x - 48, rect.y, 48, rect.height}, *caption, "note");
    }
  }

  // One panel of cards for each type of an effect: its settings or, with `assigns=<band>`, its control assigns.
  void AddTypes(Panel& page, const Line& line) {
    const schema::EffectFamily& family = schema_.FamilyNamed(line.Word(1));
    // Selects the patch or the rhythm parameter by sound mode; addPanel then compares the result
    // with a type's number.
    const std::string type = fmt::format("{},{},{},?", kSoundModes[0].condition, cells_.Find(line.Word(2)).path,
                                         cells_.Find(line.Word(3)).path);
    const bool assigns = line.Option("assigns").has_value();
    const int firstBand = line.NumberOption("assigns", 0);
    const auto addPanel = [&](ptrdiff_t number) -> Panel& {
      return page.AddPanel({0, 0, kPageArea.width, kPageArea.height}, fmt::format("{},{},==", type, number));
    };
    // Type 0 gets only this message, which is why the loop below passes over it.
    OpenCard(addPanel(0), "", {0, firstBand, kColumnCount, 1}, 1);
    card_.panel->AddText({0, 0, card_.rect.width, card_.rect.height}, "No effect type is chosen.", "label");

    for (const schema::EditorStruct& group : editor_) {
      // The search compares addresses, so a struct belongs to the family only if its effect
      // pointer leads to an element of family.types. Otherwise the number equals the size and the
      // struct is skipped.
      const auto number =
          std::ranges::find_if(family.types, [&](const auto& t) { return &t == group.effect; }) - family.types.begin();
      if (number == 0 || number == std::ssize(family.types)) continue;
      Panel& panel = addPanel(number);
      int band = firstBand;
      // Cards stack downwards, each from the band where the last one ended; empty sections take no
      // room.
      for (const auto& [title, columns, parameters] : SectionsOf(group, assigns)) {
        if (!parameters.empty()) band += AddFlowingCard(panel, title, band, columns, parameters);
      }
    }
  }

  // Fills rows from the left, and returns how many it took. Parameters whose labels begin with the same word stay in
  // one row if they can.
  int AddFlowingCard(Panel& page, const std::string& title, int band, int columns,
                     const std::vector<Parameter>& parameters) {
    // The number of rows decides the card's height, so the spans are needed before there is a card
    // to ask for its ColumnWidth.
    const auto span = [&](const Parameter& p) { return cells_.Span(p, kPageArea.width / columns - 1); };
    const auto firstWord = [](const Parameter& p) { return p.label.substr(0, p.label.find(' ')); };
    std::vector<Rect> places;
    int column = 0, row = 0;
    for (auto next = parameters.begin(); next != parameters.end(); ++next) {
      int needed = span(*next);
      // The first of a run asks for room for the whole run, unless that is more than half a row.
      // With 10 columns and `column` at 7, a run of four single cells moves to the next row, since
      // 7 + 4 is over 10. A run of six asks for just 1 at a time, so three stay and three wrap.
      if (next == parameters.begin() || firstWord(next[-1]) != firstWord(*next)) {
        for (auto p = next + 1; p != parameters.end() && firstWord(*p) == firstWord(*next); ++p) needed += span(*p);
        if (needed > columns / 2) needed = span(*next);
      }
      if (column + needed > columns) column = 0, ++row;
      // Here the Rect holds a column, a row and a span, not pixels.
      places.push_back({column, row, span(*next), 1});
      column += span(*next);
    }
    OpenCard(page, title, {0, band, kColumnCount, row + 1}, columns);
    for (size_t i = 0; i < places.size(); ++i) {
      cells_.Add(*card_.panel, parameters[i], card_.Cell(places[i].x, places[i].y, places[i].width));
    }
    return row + 1;
  }

  const std::vector<Section>& sections_;
  const schema::Schema& schema_;
  const schema::EditorModel& editor_;
  Cells& cells_;
  Script& script_;
  Card card_;
  std::string prefix_;
};

}  // namespace

void BuildLayout(const std::vector<Section>& sections, const schema::Schema& schema, const schema::EditorModel& editor,
                 Cells& cells, Script& script) {
  LayoutBuilder(sections, schema, editor, cells, script).Build();
}

}  // namespace qvl::face
