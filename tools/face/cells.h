// A parameter's cell in a card: its label over whichever control suits it.
#pragma once

#include <array>

#include "face/font_metrics.h"
#include "face/script.h"
#include "face/wave_menus.h"
#include "schema/formats.h"

namespace qvl::face {

struct Parameter {
  const schema::EditorStruct* group;
  const schema::EditorValue* value;
  std::string path;  // May hold an index expression.
  std::string label;
};

class Cells {
 public:
  Cells(const schema::Schema& schema, const schema::EditorModel& editor, const FontMetrics& font, Script& script)
      : schema_(schema), editor_(editor), font_(font), script_(script) {}

  // `name` is an automation name, and "NAME:Other_Label" relabels it. Without an instance, the tone or key is the one
  // being edited; so is the tone or wave that a * stands for, as in EMPX_TMT*_SW.
  Parameter Find(const std::string& name, const std::string& instance = "") const;
  static Parameter Of(const schema::EditorStruct& group, const schema::EditorValue& value);

  // How many columns of this width the cell needs.
  int Span(const Parameter& parameter, int columnWidth) const;
  void Add(Panel& card, const Parameter& parameter, Rect cell);
  // A menu without a label.
  void AddChoice(Panel& panel, const Parameter& parameter, Rect box);

  // The attributes that make a text control show the parameter's value.
  Attributes ValueText(const Parameter& parameter);
  // A button's picture brings the text styles for its pairs of states. The pencil is a square at the control's right.
  void AddPicture(const std::string& kind, Rect rect, Attributes& attributes);

  std::array<WaveMenu, 2> waveMenus;                          // By wave group.
  std::map<std::string, std::vector<std::string>> divisions;  // Of menus, by format.
  std::map<std::string, std::vector<int>> choices;            // That a menu offers, by format, where it offers fewer.
  std::map<std::string, std::map<int, int>> playsAs;  // By format: for a value not offered, the one it sounds as.

 private:
  struct BrokenLabel {
    std::string text;
    int width;
  };

  BrokenLabel Break(const std::string& label) const;
  void AddLabel(Panel& card, const std::string& label, Rect cell) const;
  void AddKnob(Panel& card, const Parameter& parameter, const schema::Format& format, Rect cell);
  void AddMenu(Panel& card, const std::string& type, Rect box, Attributes attributes);
  void AddWaveMenus(Panel& card, const Parameter& parameter, Rect cell);
  const std::vector<int>* ChoicesOf(const Parameter& parameter) const;
  std::vector<Rect> LayChoices(const Parameter& parameter, const std::vector<int>& values, Rect cell) const;
  std::string LitIndex(const Parameter& parameter, int offered) const;
  void AddChoiceButtons(Panel& card, const Parameter& parameter, const std::vector<int>& values, Rect cell);
  schema::Format FormatOf(const Parameter& parameter) const;

  const schema::Schema& schema_;
  const schema::EditorModel& editor_;
  const FontMetrics& font_;
  Script& script_;
};

}  // namespace qvl::face
