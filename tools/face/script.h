// The view half of Script.xml, while it is being put together.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "face/picture.h"

namespace qvl::face {

using Attributes = std::vector<std::pair<std::string, std::string>>;

std::string Pair(int x, int y);
std::string ColorText(Color color);

// A panel paints its child panels first and its controls over them. Rectangles are relative to it.
struct Panel {
  // Open while the condition, an expression of the definitions, holds. An empty one always does.
  Panel& AddPanel(Rect rect, const std::string& condition = "");
  void AddControl(const std::string& type, Rect rect, Attributes own);
  void AddText(Rect rect, const std::string& text, const std::string& style);
  void SetColor(Color color) { attributes.emplace_back("backColor", ColorText(color)); }

  Attributes attributes;
  std::list<Panel> panels;
  std::vector<Attributes> controls;
};

class Script {
 public:
  // These make the resource unless it exists already, and return its name.
  std::string Bitmap(const std::string& kind, int width, int height);
  std::string StringTable(const std::vector<std::string>& entries, std::string name = "");

  // A panel in the colour of a card, with rounded corners.
  Panel& AddCard(Panel& parent, Rect rect, const std::string& condition = "");

  std::string Text() const;
  void SavePictures(const std::filesystem::path& folder) const;

  Panel root;

 private:
  std::map<std::string, Picture> pictures_;
  std::map<std::string, std::vector<std::string>> tables_;
};

}  // namespace qvl::face
