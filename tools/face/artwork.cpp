/*
 * Paints the pictures of a face's controls, one painter for each family of kinds, with DrawArtwork
 * choosing among them. A picture holds several states side by side in one object, and a painter
 * fills the same shapes into each with other colours or angles. Fills go on top of one another, so
 * their order matters: the ground comes first, then marks and icons. A shape is a function from a
 * point to a distance, which is why shapes can be joined or cut by plain arithmetic.
 */
#include "face/artwork.h"

#include <map>
#include <optional>
#include <stdexcept>

namespace qvl::face {
namespace {

constexpr double kRadius = 4;
// Odd, so that one state, number 32, points exactly to the top.
constexpr int kKnobStates = 65;
constexpr double kKnobSweep = 140;  // Degrees either side of the top.
constexpr Color kClear{.alpha = 0};

Picture Boxes(int width, int height, std::initializer_list<Color> colors) {
  Picture picture(width, height, static_cast<int>(colors.size()));
  int state = 0;
  // The number of colours is the number of states, in the order given.
  for (Color color : colors) picture.Fill(state++, RoundedBox(0, 0, width, height, kRadius), color);
  return picture;
}

// Each icon is a few strokes around its centre.
std::optional<Shape> Icon(const std::string& name, Point c) {
  static const std::map<std::string, std::vector<std::vector<Point>>> icons = {
      {"previous", {{{2, -5}, {-3, 0}, {2, 5}}}},
      {"next", {{{-2, -5}, {3, 0}, {-2, 5}}}},
      {"open", {{{-3, -1.5}, {0, 1.5}, {3, -1.5}}}},
      {"lines", {{{-6, -5}, {6, -5}}, {{-6, 0}, {6, 0}}, {{-6, 5}, {6, 5}}}},
      {"pencil", {{{-5, 5}, {-4.4, 2}, {2.5, -5}, {5, -2.5}, {-2, 4.4}, {-5, 5}}}},
  };
  const auto found = icons.find(name);
  if (found == icons.end()) return std::nullopt;
  // Refers to the strokes in the map, which is static and so outlives the shape.
  return [c, &strokes = found->second](Point p) {
    double nearest = 1e9;
    // The smallest distance to any stroke joins them into one shape. The point is first moved so
    // that the icon's centre is at 0, 0.
    for (const auto& points : strokes) nearest = std::min(nearest, Stroke(points, 1.5)({p.x - c.x, p.y - c.y}));
    return nearest;
  };
}

Picture WithIcon(Picture picture, const Shape& icon, Color color) {
  for (int state = 0; state < picture.StateCount(); ++state) picture.Fill(state, icon, color);
  return picture;
}

// `rest` is the angle from which the lit arc grows.
Picture Knob(int size, double rest) {
  Picture picture(size, size, kKnobStates);
  const Point centre{size / 2.0, size / 2.0};
  const double radius = size / 2.0 - 2.5;
  for (int state = 0; state < kKnobStates; ++state) {
    // State 0 gives -140 degrees, 32 gives 0 and 64 gives 140.
    const double angle = kKnobSweep * (2.0 * state / (kKnobStates - 1) - 1);
    picture.Fill(state, Arc(centre, radius, -kKnobSweep, kKnobSweep, 3), kWell);
    // At rest the arc has no length and takes the dimmer colour. The comparison is exact for both
    // rests in use: -140 at state 0, and 0 at state 32.
    picture.Fill(state, Arc(centre, radius, rest, angle, 3), angle == rest ? kDimAccent : kAccent);
    picture.Fill(state, Disc(centre, radius - 5), kRaised);
    picture.Fill(state, Stroke({OnCircle(centre, 0.25 * radius, angle), OnCircle(centre, radius - 7.5, angle)}, 2),
                 kText);
  }
  return picture;
}

Picture Switch(int width, int height) {
  Picture picture(width, height, 4);
  const double radius = height / 2.0;
  for (int state = 0; state < 4; ++state) {
    // States 0 and 1 are off and 2 and 3 on, so the two of a pair look alike.
    const bool on = state >= 2;
    picture.Fill(state, RoundedBox(0, 0, width, height, radius), on ? kAccent : kWell);
    // At 34 by 18 the disc has a radius of 6 and sits at 9 when off, at 25 when on.
    picture.Fill(state, Disc({on ? width - radius : radius, radius}, radius - 3), on ? kWindow : kFaintText);
  }
  return picture;
}

// The window's colour, outside each of a card's four rounded corners.
Picture Corner(int size, bool right, bool bottom) {
  Picture picture(size, size);
  // The picture's corner that points into the card: its lower right one for the card's top left.
  const Point centre{right ? 0.0 : size, bottom ? 0.0 : size};
  // The box reaches a pixel beyond the picture, so that no edge of its own shows and the disc
  // alone draws the curve.
  picture.Fill(0, Without(RoundedBox(-1, -1, size + 2, size + 2, 0), Disc(centre, size)), kWindow);
  return picture;
}

Picture Keys(int height) {
  constexpr Color kIvory{206, 211, 219};
  Picture picture(kKeyPictureCount * kWhiteKeyWidth, height, 2);
  const auto white = [=](int column) {
    // Starts above the picture, which hides the upper rounded corners. Half a pixel off either
    // side leaves a gap of one between neighbours.
    return RoundedBox(column * kWhiteKeyWidth + 0.5, -4, kWhiteKeyWidth - 1, height + 4, 3);
  };
  const auto black = [=](double left) { return RoundedBox(left, -4, kBlackKeyWidth, BlackKeyHeight(height) + 4, 2); };
  for (int pressed = 0; pressed < 2; ++pressed) {
    // Centred on the key's left edge: from 21 - 6 = 15 to 27, which takes six pixels off the key.
    const Shape notch = black(kNotchedWhiteKey * kWhiteKeyWidth - kBlackKeyWidth / 2.0);
    picture.Fill(pressed, white(kPlainWhiteKey), pressed ? kAccent : kIvory);
    picture.Fill(pressed, Without(white(kNotchedWhiteKey), notch), pressed ? kAccent : kIvory);
    picture.Fill(pressed, black(kBlackKey * kWhiteKeyWidth), pressed ? Color{214, 136, 38} : kBar);
  }
  return picture;
}

}  // namespace

Picture DrawArtwork(const std::string& kind, int width, int height) {
  const Point centre{width / 2.0, height / 2.0};
  if (kind == "knob") return Knob(width, -kKnobSweep);
  if (kind == "centredKnob") return Knob(width, 0);
  if (kind == "switch") return Switch(width, height);
  if (kind == "keys") return Keys(height);
  if (kind == "button") return Boxes(width, height, {kRaised, kPressed});
  // States come in pairs, released and pressed, one pair for each value: two here, three for
  // "tone".
  if (kind == "toggle") return Boxes(width, height, {kRaised, kPressed, kAccent, kAccent});
  if (kind == "tab") return Boxes(width, height, {kClear, kCard, kCard, kCard});
  if (kind == "tone") return Boxes(width, height, {kRaised, kPressed, kDimAccent, kDimAccent, kAccent, kAccent});
  if (kind == "well") return Boxes(width, height, {kWell});
  // Nothing is painted, for a control that should work without being seen.
  if (kind == "blank") return Picture(1, 1, 2);
  if (kind == "meter") return Boxes(width, height, {kAccent});
  if (kind == "menu")
    return WithIcon(Boxes(width, height, {kWell, kRaised}), *Icon("open", {width - 10.0, centre.y}), kDimText);
  if (kind == "pencil") return WithIcon(Boxes(width, height, {kClear, kRaised}), *Icon(kind, centre), kFaintText);
  // Right and bottom are read from the name, so one without either gives the top left corner.
  if (kind.starts_with("corner")) return Corner(width, kind.ends_with("Right"), kind.starts_with("cornerBottom"));
  // Must come after "pencil", which is also an icon's name and would otherwise get the raised
  // ground of a button.
  if (const auto icon = Icon(kind, centre)) return WithIcon(Boxes(width, height, {kRaised, kPressed}), *icon, kText);
  throw std::runtime_error("there is no picture " + kind);
}

}  // namespace qvl::face
