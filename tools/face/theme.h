// The editor's colours and measures. Lengths are in pixels at the default zoom; the definitions and the pictures are
// made at twice that.
#pragma once

#include <cstdint>
#include <string_view>

namespace qvl::face {

inline constexpr int kScale = 2;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Color {
  uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

inline constexpr Color kWindow{19, 21, 25};
inline constexpr Color kBar{26, 29, 34};
inline constexpr Color kCard{33, 37, 43};
inline constexpr Color kWell{16, 18, 21};
inline constexpr Color kRaised{51, 57, 66};
inline constexpr Color kPressed{70, 78, 90};
inline constexpr Color kText{228, 232, 238};
inline constexpr Color kDimText{151, 160, 173};
inline constexpr Color kFaintText{108, 117, 130};
inline constexpr Color kAccent{255, 176, 72};
inline constexpr Color kDimAccent{108, 81, 46};

inline constexpr std::string_view kFontFace = "Lato Semibold";

struct TextStyle {
  std::string_view name;
  int height;
  Color color;
  std::string_view alignment;
};

inline constexpr TextStyle kTextStyles[] = {
    {"label", 11, kDimText, "center"},    {"value", 12, kText, "center"},     {"field", 12, kText, "left"},
    {"note", 11, kDimText, "left"},       {"hint", 11, kFaintText, "right"},  {"heading", 10, kFaintText, "left"},
    {"cardTitle", 12, kText, "left"},     {"title", 17, kText, "left"},       {"logo", 17, kAccent, "left"},
    {"patch", 17, kText, "left"},         {"button", 12, kText, "center"},    {"buttonOn", 12, kWindow, "center"},
    {"buttonLit", 12, kAccent, "center"}, {"tab", 12, kDimText, "left"},      {"tabOn", 12, kAccent, "left"},
    {"list", 11, kText, "left"},          {"listOn", 11, kAccent, "left"},    {"choice", 13, kText, "left"},
    {"choiceOn", 13, kAccent, "left"},    {"overlay", 28, kAccent, "center"},
};

// A page is a strip for its title over a grid of cards, and a card a title over rows of cells.
inline constexpr Rect kPageArea{140, 0, 952, 552};
inline constexpr int kColumnCount = 12, kBandCount = 4;
inline constexpr int kStripHeight = 48, kColumnPitch = 80, kBandPitch = 126, kCardGap = 8;
inline constexpr int kCardTitleHeight = 24, kCardPadding = 4, kCellHeight = 93;
inline constexpr int kLabelHeight = 27, kKnobSize = 44, kFieldHeight = 24;

}  // namespace qvl::face
