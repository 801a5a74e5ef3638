/*
 * Gathers panels, controls, pictures and string tables in memory, then writes them out as XML
 * text. Callers hang panels and controls on the tree under the root and ask Script for pictures
 * and tables, which come back as names to put into attributes. Text writes those definitions ahead
 * of the panels, and SavePictures stores the images under the same names. Both see only what has
 * been gathered so far, so they belong after the last addition.
 */
#include "face/script.h"

#include <fmt/core.h>

#include <algorithm>

#include "face/artwork.h"

namespace qvl::face {
namespace {

constexpr int kCornerRadius = 6;
constexpr int kTabIndent = 10;

Attributes Placed(Rect rect) { return {{"position", Pair(rect.x, rect.y)}, {"size", Pair(rect.width, rect.height)}}; }

std::string Tags(const Attributes& attributes) {
  std::string text;
  for (const auto& [tag, content] : attributes) {
    text += '<' + tag + '>';
    for (char c : content) text += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    text += "</" + tag + '>';
  }
  return text;
}

std::string Element(std::string_view tag, const Attributes& attributes) {
  return fmt::format("<{0}>{1}</{0}>\n", tag, Tags(attributes));
}

// Every panel is a type of its own. Returns that type's name.
std::string WritePanelType(const Panel& panel, int& count, std::string& out) {
  // Numbered before the children are visited: the root is panel0 and its first child panel1.
  std::string name = fmt::format("panel{}", count++);
  std::string text = "<panelType>" + Tags({{"type", name}}) + Tags(panel.attributes) + '\n';
  // The recursion appends the child's finished type to out while this one is still held in text,
  // so a type is written before the panel that uses it.
  for (const Panel& child : panel.panels) text += Element("panel", {{"type", WritePanelType(child, count, out)}});
  for (const Attributes& control : panel.controls) text += Element("control", control);
  out += text + "</panelType>\n";
  return name;
}

std::string TableText(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    // An empty entry is written as \e, so text is empty only before the first entry and no comma
    // gets lost: an empty entry and then "a,b" give \e,a\cb.
    if (!text.empty()) text += ',';
    if (entry.empty()) text += "\\e";
    for (char c : entry) text += c == ',' ? "\\c" : c == '\\' ? "\\\\" : std::string(1, c);
  }
  return text;
}

}  // namespace

// Scales here, so callers pass lengths at the default zoom: 10 and 0 give "20,0".
std::string Pair(int x, int y) { return fmt::format("{},{}", x * kScale, y * kScale); }

std::string ColorText(Color color) {
  return fmt::format("{},{},{},{}", color.red, color.green, color.blue, color.alpha);
}

// The reference stays valid while siblings are added, since panels is a list; a vector could move
// them.
Panel& Panel::AddPanel(Rect rect, const std::string& condition) {
  Panel& child = panels.emplace_back(Panel{Placed(rect)});
  if (!condition.empty()) child.attributes.emplace_back("openCondition", condition);
  return child;
}

void Panel::AddControl(const std::string& type, Rect rect, Attributes own) {
  Attributes& control = controls.emplace_back(Placed(rect));
  control.emplace(control.begin(), "type", type);
  std::ranges::move(own, std::back_inserter(control));
}

void Panel::AddText(Rect rect, const std::string& text, const std::string& style) {
  AddControl("label", rect, {{"textWriterRef", style}, {"text", text}});
}

// The name holds the kind and size, so it serves as key, element name and file name, and equal
// requests share one picture.
std::string Script::Bitmap(const std::string& kind, int width, int height) {
  std::string name = fmt::format("{}_{}x{}.png", kind, width, height);
  if (!pictures_.contains(name)) pictures_.emplace(name, DrawArtwork(kind, width, height));
  return name;
}

std::string Script::StringTable(const std::vector<std::string>& entries, std::string name) {
  if (name.empty()) {
    // Without a name, a table with equal entries is reused; otherwise the number of tables so far
    // makes the new name.
    const auto same = std::ranges::find(tables_, entries, &decltype(tables_)::value_type::second);
    name = same != tables_.end() ? same->first : fmt::format("table{}", tables_.size());
  }
  tables_[name] = entries;
  return name;
}

Panel& Script::AddCard(Panel& parent, Rect rect, const std::string& condition) {
  Panel& card = parent.AddPanel(rect, condition);
  card.SetColor(kCard);
  for (const std::string corner : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"}) {
    // Relative to the card, not to its parent: on a card of 100 by 60 the bottom right corner lies
    // at 94, 54.
    const Rect place{corner.ends_with("Right") ? rect.width - kCornerRadius : 0,
                     corner.starts_with("Bottom") ? rect.height - kCornerRadius : 0, kCornerRadius, kCornerRadius};
    card.AddControl("label", place, {{"bitmapRef", Bitmap("corner" + corner, kCornerRadius, kCornerRadius)}});
  }
  return card;
}

std::string Script::Text() const {
  std::string text;
  for (const auto& [name, picture] : pictures_) {
    text += Element("bitmap", {{"name", name}, {"stateCount", std::to_string(picture.StateCount())}});
  }
  for (const TextStyle& style : kTextStyles) {
    text += Element("textWriter", {{"name", std::string(style.name)},
                                   {"fontFaceName", std::string(kFontFace)},
                                   {"fontHeight", std::to_string(style.height * kScale)},
                                   {"fontColor", ColorText(style.color)},
                                   {"alignH", std::string(style.alignment)},
                                   {"offset", Pair(style.name.starts_with("tab") ? kTabIndent : 0, 0)}});
  }
  for (const auto& [name, entries] : tables_)
    text += Element("stringTable", {{"name", name}, {"table", TableText(entries)}});
  int count = 0;
  const std::string rootType = WritePanelType(root, count, text);
  return text + Element("panel", {{"type", rootType}});
}

void Script::SavePictures(const std::filesystem::path& folder) const {
  for (const auto& [name, picture] : pictures_) picture.Save(folder / name);
}

}  // namespace qvl::face
