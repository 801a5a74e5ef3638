/*
 * Fills the cell of a parameter on a panel: a label above and, below it, the control that suits
 * the parameter's format. Find turns a name into a parameter with the path that the script binds
 * to, Span tells how many columns its cell needs, and Add puts the controls in. Span and Add must
 * choose the control in the same way, or a cell gets a width meant for another; both rely on
 * ChoicesOf and LayChoices for this. The tables choices, divisions and playsAs are looked up by a
 * format's name at each call, so they have to be filled beforehand.
 */
#include "face/cells.h"

#include <fmt/core.h>

#include <algorithm>

namespace qvl::face {
namespace {

constexpr int kMargin = 3, kMenuIndent = 7, kMenuArrowWidth = 16, kWidestMenu = 200;
constexpr int kSwitchWidth = 34, kSwitchHeight = 18;
constexpr int kWaveSpan = 2;
// A choice of one letter is as wide as one of a short word, so that a row of them reads as one set.
constexpr int kChoiceHeight = 20, kChoicePadding = 4, kChoiceGap = 2, kLeastChoiceWidth = 40;
constexpr size_t kMostKnobSteps = 3000;

// Changes just the last occurrence, and returns the text as it is when there is none.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.rfind(from);
  return at == text.npos ? text : text.replace(at, from.size(), to);
}

bool IsWave(const Parameter& parameter) { return parameter.value->presentation.format == "wave"; }
// The texts must be exactly these two in this order, so a format that starts with On gets another
// control.
bool IsSwitch(const schema::Format& format) { return format.texts == std::vector<std::string>{"Off", "On"}; }

// Whether the middle of the range is where the parameter does nothing.
bool IsCentred(const schema::Format& format) {
  // Needs at least one text. From -64 to +63 counts as centred, since the ends may differ by one,
  // and so does L64 to 63R; -20 to +63 does not.
  const std::string &first = format.texts.front(), &last = format.texts.back();
  return (first.starts_with('-') && last.starts_with('+') &&
          std::abs(std::atof(first.c_str()) + std::atof(last.c_str())) <= 1) ||
         (first.starts_with('L') && last.ends_with('R'));
}

// The control's box, level with the knobs beside it.
Rect Centred(Rect cell, int width, int height) {
  return {cell.x + (cell.width - width) / 2, cell.y + kLabelHeight + (kKnobSize - height) / 2, width, height};
}

// As wide as the cell allows inside its margins, up to a limit, so that a wide cell does not
// stretch its menu.
Rect MenuBox(Rect cell) { return Centred(cell, std::min(cell.width - 2 * kMargin, kWidestMenu), kFieldHeight); }

}  // namespace

// Keeps pointers to both arguments, so the model must outlive the parameter.
Parameter Cells::Of(const schema::EditorStruct& group, const schema::EditorValue& value) {
  return {&group, &value, group.path + '.' + value.presentation.path, value.presentation.label};
}

Parameter Cells::Find(const std::string& name, const std::string& instance) const {
  const size_t colon = name.find(':');
  // What follows a colon is a label, not part of the name. A * is looked up as 1, which gives the
  // value of the first slot.
  const std::string wanted = Replaced(name.substr(0, colon), "*", "1");
  for (const schema::EditorStruct& group : editor_) {
    const auto value = std::ranges::find(group.values, wanted, &schema::EditorValue::automationName);
    if (value == group.values.end()) continue;
    const bool rhythm = group.path.starts_with("fm.rhy");
    Parameter parameter = Of(group, *value);
    if (name.find('*') != name.npos) {
      // The first slot's path has the index 0; putting a variable of the script there makes the
      // control follow the active slot.
      parameter.path = Replaced(parameter.path, "[0]", rhythm ? "[kt.gl.rhyWmtActive]" : "[kt.gl.patToneActive]");
    }
    if (group.count > 1) {
      const std::string index = !instance.empty() ? instance : rhythm ? "kt.gl.rhyKeyId" : "kt.gl.patToneActive";
      // The index belongs right behind the struct's own path: the one passed in or, without it,
      // the variable for the current key or tone.
      parameter.path.insert(group.path.size(), '[' + index + ']');
    }
    // The label after the colon replaces the value's own, with blanks for its underscores:
    // ":Key_range" reads "Key range".
    if (colon != name.npos) std::ranges::replace(parameter.label = name.substr(colon + 1), '_', ' ');
    return parameter;
  }
  throw std::runtime_error("there is no parameter " + name);
}

schema::Format Cells::FormatOf(const Parameter& parameter) const {
  return schema::FormatOf(schema_, *parameter.group, *parameter.value);
}

// The columns that the cell needs for its control and its label.
int Cells::Span(const Parameter& parameter, int columnWidth) const {
  if (IsWave(parameter)) return kWaveSpan;
  const schema::Format format = FormatOf(parameter);
  if (const std::vector<int>* values = ChoicesOf(parameter)) {
    int span = 1;
    // Widens the cell until the buttons fit. It stops at the full number of columns even when they
    // do not, and AddChoiceButtons then throws.
    while (span < kColumnCount && LayChoices(parameter, *values, {0, 0, span * columnWidth, kCellHeight}).empty())
      ++span;
    return span;
  }
  int width = 0;
  for (const std::string& text : format.texts) width = std::max(width, font_.Width(text, "value"));
  // A menu loses this much to its margins, indent and arrow, matching MenuBox and the text size in
  // AddMenu.
  if (format.choice && !IsSwitch(format)) width += 2 * kMargin + kMenuIndent + kMenuArrowWidth;
  // The label may take two lines, so its width when broken is what counts.
  width = std::max(width, Break(parameter.label).width);
  // Rounds up: 65 pixels in columns of 60 give (65 + 59) / 60 = 2.
  return (width + columnWidth - 1) / columnWidth;
}

void Cells::Add(Panel& card, const Parameter& parameter, Rect cell) {
  AddLabel(card, parameter.label, cell);
  // The tests run from the special to the general. Waves and offered choices come first, as Span
  // also treats them before it looks at the texts.
  if (IsWave(parameter)) return AddWaveMenus(card, parameter, cell);

  const schema::Format format = FormatOf(parameter);
  if (const std::vector<int>* values = ChoicesOf(parameter)) return AddChoiceButtons(card, parameter, *values, cell);
  if (IsSwitch(format)) {
    card.AddControl(
        "latchButton", Centred(cell, kSwitchWidth, kSwitchHeight),
        {{"valueRef", parameter.path}, {"bitmapRef", script_.Bitmap("switch", kSwitchWidth, kSwitchHeight)}});
  } else if (format.texts.size() == 1) {
    // With one possible value there is nothing to set, so its text takes the place of a control.
    card.AddText(Centred(cell, cell.width, kFieldHeight), format.texts.front(), "value");
  } else if (format.choice) {
    AddChoice(card, parameter, MenuBox(cell));
  } else {
    AddKnob(card, parameter, format, cell);
  }
}

void Cells::AddChoice(Panel& panel, const Parameter& parameter, Rect box) {
  Attributes attributes = ValueText(parameter);
  const auto division = divisions.find(parameter.value->presentation.format);
  attributes.emplace_back("divisionItemOffset", "-1");  // Names the submenus of a long list after their first entry.
  if (division != divisions.end())
    attributes.emplace_back("divisionStringTableRef", script_.StringTable(division->second));
  AddMenu(panel, "combo", box, attributes);
}

// How a control shows the value: as a number with an offset where the texts are plain consecutive
// integers, and otherwise through a table of the texts.
Attributes Cells::ValueText(const Parameter& parameter) {
  const std::vector<std::string> texts = FormatOf(parameter).texts;
  const int first = std::atoi(texts.front().c_str());
  for (size_t i = 0; i < texts.size(); ++i) {
    // Compared as text, so -1, 0, +1 needs a table because of its plus sign. A first text that is
    // no number reads as 0 and fails here at once.
    if (texts[i] != std::to_string(first + static_cast<int>(i))) {
      return {{"valueRef", parameter.path}, {"stringTableRef", script_.StringTable(texts)}};
    }
  }
  // With a lowest value of 40 shown as -24 the offset is -64, so that 64 shows as 0.
  return {{"valueRef", parameter.path}, {"offsetValue", std::to_string(first - parameter.value->minimum)}};
}

void Cells::AddPicture(const std::string& kind, Rect rect, Attributes& attributes) {
  static const std::map<std::string, std::vector<std::string>> styles = {{"button", {"button"}},
                                                                         {"toggle", {"button", "buttonOn"}},
                                                                         {"tab", {"tab", "tabOn"}},
                                                                         {"tone", {"button", "buttonLit", "buttonOn"}}};
  // The pencil is a square at the right end: in a box of 100 by 20 it starts at 80.
  if (kind == "pencil") attributes.emplace_back("buttonPosition", Pair(rect.width - rect.height, 0));
  attributes.emplace_back("bitmapRef", script_.Bitmap(kind, kind == "pencil" ? rect.height : rect.width, rect.height));
  if (const auto found = styles.find(kind); found != styles.end()) {
    // One text style for each pair of states in the picture, so these lists must keep step with
    // the colours in DrawArtwork: "tone" has three styles for six.
    for (const std::string& style : found->second) attributes.emplace_back("textWriterRef", style);
    attributes.emplace_back("flatLabel", "1");
  }
}

// Null when the format has no list of offered values, which sends Add on to the other controls.
const std::vector<int>* Cells::ChoicesOf(const Parameter& parameter) const {
  const auto found = choices.find(parameter.value->presentation.format);
  return found != choices.end() ? &found->second : nullptr;
}

// As few rows as fit the cell's width, each centred, in the room under the label. Rows that must wrap share the buttons
// evenly, the longer rows first, so that four make two and two rather than leave one alone under three. None when they
// do not fit.
std::vector<Rect> Cells::LayChoices(const Parameter& parameter, const std::vector<int>& values, Rect cell) const {
  const std::vector<std::string> texts = FormatOf(parameter).texts;
  const int room = cell.width - 2 * kMargin;
  std::vector<int> widths;
  for (const int value : values) {
    // Texts are indexed from the parameter's minimum, and at throws for an offered value outside
    // its range.
    widths.push_back(std::max(kLeastChoiceWidth,
                              font_.Width(texts.at(value - parameter.value->minimum), "button") + 2 * kChoicePadding));
  }
  const int count = static_cast<int>(widths.size());
  std::vector<std::vector<Rect>> rows;
  std::vector<int> rowWidths;
  for (int rowCount = 1; rowCount <= count; ++rowCount) {
    rows.assign(rowCount, {});
    // Starts one gap below zero, so that the first button lands at 0 and no gap is counted after
    // the last.
    rowWidths.assign(rowCount, -kChoiceGap);
    for (int button = 0, row = 0; button < count; ++button) {
      // Five buttons in two rows: 5 / 2 is 2, and the one left over goes to row 0, so the rows
      // take 3 and 2.
      const int share = count / rowCount + (row < count % rowCount ? 1 : 0);
      // Moves on once the row is full. With no more rows than buttons a share is at least 1, so
      // the next row has room.
      if (static_cast<int>(rows[row].size()) == share) ++row;
      rows[row].push_back({rowWidths[row] + kChoiceGap, 0, widths[button], kChoiceHeight});
      rowWidths[row] += kChoiceGap + widths[button];
    }
    // Row counts are tried upwards, so the first that fits has the fewest rows. The loop may also
    // end without a fit, hence the test below.
    if (std::ranges::max(rowWidths) <= room) break;
  }
  const int height = static_cast<int>(rows.size()) * (kChoiceHeight + kChoiceGap) - kChoiceGap;
  // The test for no rows must come first, as an empty list has no maximum.
  if (rows.empty() || std::ranges::max(rowWidths) > room || height > cell.height - kLabelHeight) return {};
  std::vector<Rect> buttons;
  for (size_t row = 0; row < rows.size(); ++row) {
    for (Rect button : rows[row]) {
      // Positions so far count from the start of the row; this centres the row in the cell.
      button.x += cell.x + (cell.width - rowWidths[row]) / 2;
      // The rows are centred as one block in the height under the label.
      button.y = cell.y + kLabelHeight + (cell.height - kLabelHeight - height) / 2 +
                 static_cast<int>(row) * (kChoiceHeight + kChoiceGap);
      buttons.push_back(button);
    }
  }
  return buttons;
}

// In reverse Polish notation, the index at which the button of an offered value is lit: its own, or that of a value
// which sounds as it. So a value that the face does not offer lights the button of what it plays as, and stays.
std::string Cells::LitIndex(const Parameter& parameter, int offered) const {
  // Buttons work with indexes counted from the minimum, while the path gives the value itself.
  const std::string own = std::to_string(offered - parameter.value->minimum);
  const auto others = playsAs.find(parameter.value->presentation.format);
  if (others == playsAs.end()) return own;
  std::string alike;
  // Joins one comparison for each value that sounds as the offered one; from the second on, each
  // is followed by an "or".
  for (const auto& [other, soundsAs] : others->second) {
    if (soundsAs != offered) continue;
    alike += alike.empty() ? fmt::format("{},{},==", parameter.path, other)
                           : fmt::format(",{},{},==,||", parameter.path, other);
  }
  if (alike.empty()) return own;
  // Reads as: if the value is one of those, its own index, else the offered one. With minimum 0,
  // offered 2, and 5 sounding as 2, path p gives "p,5,==,p,0,-,2,?", which is 5 while p is 5 and
  // otherwise 2.
  return fmt::format("{},{},{},-,{},?", alike, parameter.path, parameter.value->minimum, own);
}

// A button for each value offered. A click on the lit button writes the index that lights it, and so changes nothing.
void Cells::AddChoiceButtons(Panel& card, const Parameter& parameter, const std::vector<int>& values, Rect cell) {
  const std::vector<std::string> texts = FormatOf(parameter).texts;
  const std::vector<Rect> buttons = LayChoices(parameter, values, cell);
  // Reached when even the cell's full width and height are too small, since LayChoices then
  // returns nothing.
  if (buttons.empty()) throw std::runtime_error("the buttons of " + parameter.label + " do not fit");
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string index = LitIndex(parameter, values[i]);
    Attributes attributes = {{"label", texts.at(values[i] - parameter.value->minimum)},
                             {"valueRef", parameter.path},
                             {"onValue", index},
                             {"offValue", index}};
    AddPicture("toggle", buttons[i], attributes);
    card.AddControl("latchButton", buttons[i], attributes);
  }
}

// The label in two lines, broken at the blank that leaves the longer one shortest.
Cells::BrokenLabel Cells::Break(const std::string& label) const {
  // Starts from the whole label, so one without blanks stays in a single line.
  BrokenLabel best{label, font_.Width(label, "label")};
  for (size_t blank = label.find(' '); blank != label.npos; blank = label.find(' ', blank + 1)) {
    const std::string above = label.substr(0, blank), below = label.substr(blank + 1);
    const int width = std::max(font_.Width(above, "label"), font_.Width(below, "label"));
    // Puts in a backslash and an n as two characters, not a line break. Of two equally good blanks
    // the first is kept.
    if (width < best.width) best = {above + "\\n" + below, width};
  }
  return best;
}

void Cells::AddLabel(Panel& card, const std::string& label, Rect cell) const {
  constexpr int kLineHeight = 12;
  // A label that fits in one line is set at the bottom of the label's height, close to its
  // control; a longer one gets the full height for two lines.
  if (font_.Width(label, "label") <= cell.width - 3 * kMargin) {
    card.AddText({cell.x, cell.y + kLabelHeight - kLineHeight - 3, cell.width, kLineHeight + 2}, label, "label");
  } else {
    card.AddText({cell.x, cell.y + 1, cell.width, kLabelHeight - 1}, Break(label).text, "label");
  }
}

void Cells::AddKnob(Panel& card, const Parameter& parameter, const schema::Format& format, Rect cell) {
  // The strip under the knob, which reaches two pixels into the knob's box.
  Rect text{cell.x, cell.y + kLabelHeight + kKnobSize - 2, cell.width, 16};
  if (format.texts.size() > kMostKnobSteps) {  // Such a number is typed.
    // Without a knob the number moves up to where the knob would be.
    text = Centred(cell, cell.width - 4 * kMargin, kFieldHeight);
    // Added before the display, which goes over it in the same box.
    card.AddControl("label", text, {{"bitmapRef", script_.Bitmap("well", text.width, text.height)}});
  } else {
    // A centred range gets the picture whose arc grows from the top instead of the left end.
    const std::string bitmap = script_.Bitmap(IsCentred(format) ? "centredKnob" : "knob", kKnobSize, kKnobSize);
    card.AddControl("knob", Centred(cell, kKnobSize, kKnobSize),
                    {{"valueRef", parameter.path}, {"bitmapRef", bitmap}, {"useTipBar", "0"}});
  }
  Attributes attributes = ValueText(parameter);
  attributes.insert(attributes.end(), {{"textWriterRef", "value"}, {"popup", "0"}});
  card.AddControl("display", text, attributes);
}

void Cells::AddMenu(Panel& card, const std::string& type, Rect box, Attributes attributes) {
  attributes.insert(attributes.end(), {{"bitmapRef", script_.Bitmap("menu", box.width, box.height)},
                                       {"buttonPosition", Pair(0, 0)},
                                       {"textWriterRef", "field"},
                                       {"textPosition", Pair(kMenuIndent, 0)},
                                       {"textSize", Pair(box.width - kMenuIndent - kMenuArrowWidth, box.height)}});
  card.AddControl(type, box, std::move(attributes));
}

// Which names apply depends on the wave group. A control-click takes the other half of the other side's stereo pair.
void Cells::AddWaveMenus(Panel& card, const Parameter& parameter, Rect cell) {
  const bool left = parameter.path.find("wavIdL") != std::string::npos;
  const std::string own = left ? "wavIdL" : "wavIdR";
  // The group's path differs from the wave's in its last part alone, so replacing that part finds
  // it.
  const std::string group = Replaced(parameter.path, own, "wavGroupType");
  // The menus go into panels of their own that lie on the cell, so their boxes count from the
  // panel's corner and not from the card's.
  const Rect inside{0, 0, cell.width, cell.height};
  for (size_t number = 0; number < waveMenus.size(); ++number) {
    // One panel for each group, all in the same place. The condition shows the one whose number
    // equals the current group, so the position in waveMenus has to be the group's number.
    AddMenu(card.AddPanel(cell, fmt::format("{},{},==", group, number)), "qorWaveId", MenuBox(inside),
            {{"valueRef", parameter.path},
             {"valueRef", Replaced(parameter.path, own, left ? "wavIdR" : "wavIdL")},
             {"stringTableRef", script_.StringTable(waveMenus[number].names)},
             {"divisionStringTableRef", script_.StringTable(waveMenus[number].division)}});
  }
  // Covers the groups past the last menu: with two menus, 0 and 1 show theirs, and from 2 on this
  // text appears.
  card.AddPanel(cell, fmt::format("{},{},>=", group, waveMenus.size()))
      .AddText(Centred(inside, cell.width, kFieldHeight), "No waves in this group", "label");
}

}  // namespace qvl::face
