/*
 * Draws envelopes, bias curves and fade ranges from the current values of sound parameters.
 * Reading the definition and creating the control reject set-ups that the geometry can't handle,
 * such as missing values or a zero divisor. GetPoints or GetEdges then derives pixel positions
 * afresh for each Draw, so no geometry is stored. Envelope and bias share the painting steps of
 * their base class: background first, then any axes, and the curve on top.
 */
#include "editor/controls/graphs.h"

#include "general/numbers.h"
#include "winui/graph_drawer.h"

namespace qvl {
namespace {

using Drawer = UL::CGraphDrawer;

constexpr int kGlowPercent = 30;

void DrawLine(UL::CDrawInfo& info, GT::CPoint from, GT::CPoint to, GT::CColor color) {
  const GT::CPoint ends[] = {from, to};
  Drawer::DrawLines(info, ends, 1, color, false, false);
}

// The percentage is the way from white or black to the bar's colour, so a smaller one gives a
// stronger edge. The top row at 40 is thus brighter than the one below it at 80. The edge rows
// must follow the fill, which would cover them.
void DrawBevelBar(UL::CDrawInfo& info, const GT::CRect& bar, GT::CColor color) {
  constexpr GT::CColor kWhite{255, 255, 255}, kBlack{0, 0, 0};
  const auto edge = [&](int y, GT::CColor light, int percent) {
    Drawer::FillRectangle(info, {bar.left, y, bar.right, y + 1}, GT::BlendColor(light, color, percent));
  };
  Drawer::FillRectangle(info, bar, color);
  edge(bar.top, kWhite, 40);
  edge(bar.top + 1, kWhite, 80);
  edge(bar.bottom - 2, kBlack, 30);
  edge(bar.bottom - 1, kBlack, 60);
}

}  // namespace

bool CGraphControl::ReadColors(CZelAttributes& attributes, bool hasAxes) {
  return ReadAttributes(
             attributes, *this,
             {attr::Color("backColor", backColor_), attr::Color("backgroundColor", backColor_, "backColor is invalid."),
              attr::Color("lineColor", lineColor_)}) &&
         (!hasAxes || ReadAttributes(attributes, *this, {attr::Color("axisColor", axisColor_)}));
}

void CGraphControl::DrawBackground(UL::CDrawInfo& info) const { Drawer::FillRectangle(info, rect_, backColor_); }

void CGraphControl::DrawAxis(UL::CDrawInfo& info, GT::CPoint from, GT::CPoint to) const {
  info.SetClip(rect_);
  DrawLine(info, from, to, axisColor_);
  info.ResetClip();
}

// The broad line goes first, as it would otherwise hide the thin one. Clipping keeps its extra
// width inside the control and is lifted afterwards for whatever is drawn next.
void CGraphControl::DrawCurve(UL::CDrawInfo& info, std::span<const GT::CPoint> points, int haloPercent) const {
  info.SetClip(rect_);
  Drawer::DrawLines(info, points, 3, GT::BlendColor(lineColor_, backColor_, haloPercent), false, false);
  Drawer::DrawLines(info, points, 1, lineColor_, false, false);
  info.ResetClip();
}

bool CEnvelopeControl::ReadDefinition(CZelAttributes& attributes) {
  const auto point = [this](std::string_view tag, PointKind kind) {
    // Remembers which value reference belongs to each point, so the attributes need no fixed order
    // and a missing one stays empty for Create to report.
    return attr::Take(tag, [this, kind](const std::string& path) { references_[kind] = AddValueRef(path); });
  };
  return CZelControl::ReadDefinition(attributes) && ReadColors(attributes, false) &&
         ReadAttributes(attributes, *this,
                        {point("L0ValueRef", kL0), point("L1ValueRef", kL1), point("L2ValueRef", kL2),
                         point("L3ValueRef", kL3), point("L4ValueRef", kL4), point("T1ValueRef", kT1),
                         point("T2ValueRef", kT2), point("T3ValueRef", kT3), point("T4ValueRef", kT4)});
}

bool CEnvelopeControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  std::string missing;
  for (PointKind kind : {kL1, kL2, kL3, kT1, kT2, kT3, kT4}) {
    if (references_[kind]) continue;
    // The names rely on the order of PointKind: kL2 is 2 and gives L2, while kT3 is 7 and gives T3
    // after subtracting kL4. With both missing, the message lists "L2, T3".
    missing +=
        (missing.empty() ? "" : ", ") + (kind < kT1 ? 'L' + std::to_string(kind) : 'T' + std::to_string(kind - kL4));
  }
  return missing.empty() || ReportError("There is no value reference " + missing + '.');
}

int CEnvelopeControl::Share(PointKind kind, int length) const {
  if (!references_[kind]) return 0;
  const CZelValue& value = GetValueRefBuffer(*references_[kind]);
  // Multiplies in 64 bits before dividing, to keep precision without overflow. Dividing by the
  // count keeps the result below the full length: index 127 of 128 over 98 pixels gives 97.
  return static_cast<int>(int64_t{length} * value.GetIndexClamped() /
                          std::max(value.GetDefinition().GetIndexCount(), 1));
}

// The sustain takes a fifth of the width, and each time at most that.
std::array<GT::CPoint, 7> CEnvelopeControl::GetPoints() const {
  // At a width of 102, a time takes at most 99 / 5 = 19 pixels. Four times and the sustain of 20
  // then end no further than left + 97, before the final point at left + 100.
  const auto time = [this](PointKind kind) { return Share(kind, rect_.Width() - 2) / 5; };
  // Screen y grows downwards, so levels are subtracted from the bottom. At a height of 50, index
  // 127 of 128 gives 47 and lands on top + 1, just inside the rectangle.
  const auto level = [this](PointKind kind) { return rect_.bottom - Share(kind, rect_.Height() - 2) - 2; };
  std::array<GT::CPoint, 7> p;
  p[0] = {rect_.left + 1, level(kL0)};
  p[1] = {p[0].x + time(kT1), level(kL1)};
  p[2] = {p[1].x + time(kT2), level(kL2)};
  p[3] = {p[2].x + time(kT3), level(kL3)};
  p[4] = {p[3].x + rect_.Width() / 5, p[3].y};
  p[5] = {p[4].x + time(kT4), level(kL4)};
  p[6] = {rect_.right - 2, p[5].y};
  return p;
}

void CEnvelopeControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  DrawBackground(info);
  DrawCurve(info, GetPoints(), kGlowPercent);
}

bool CBiasControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelControl::ReadDefinition(attributes) && ReadColors(attributes, true);
}

// These checks are preconditions of GetPoints, which reads references 0 to 2 and divides by the
// inner width of (width - 3) * 100.
bool CBiasControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (GetValueRefCount() != 3) return ReportError("There must be 3 value references.");
  if (GetValueRefBuffer(0).GetDefinition().GetIndexCount() <= 1)
    return ReportError("Level value must have some range.");
  if (GetValueRefBuffer(1).GetDefinition().GetIndexCount() <= 1)
    return ReportError("Position value must have some range.");
  // Its margins take three pixels.
  return rect_.Width() > 3 || ReportError("Rectangle width can not be 0.");
}

// In hundredths of a pixel.
std::array<GT::CPoint, 3> CBiasControl::GetPoints() const {
  const auto share = [this](int reference, int64_t length) {
    const CZelValue& value = GetValueRefBuffer(reference);
    // Divides by the highest index, unlike the envelope's Share, so that index 127 of 128 reaches
    // the whole length.
    return value.GetIndexClamped() * length / std::max(value.GetDefinition().GetIndexCount() - 1, 1);
  };
  const int64_t xMin = (rect_.left + 1) * 100, xMax = (rect_.right - 2) * 100;
  const int64_t yMin = (rect_.top + 1) * 100, yMax = (rect_.bottom - 2) * 100, yMid = (yMin + yMax) / 2;
  const int64_t pivot = xMin + share(1, xMax - xMin);
  // The slope is in hundredths, 100 being one pixel down for each pixel right. With an inner area
  // of 200 by 100 pixels, the highest level gives -5000 * 200 / 20000 = -50, a rise of half a
  // pixel per pixel. A level in the middle gives a flat line.
  const int64_t steepness = (yMax - share(0, yMax - yMin) - yMid) * 200 / (xMax - xMin);

  const auto end = [&](int64_t x, int64_t slope) {
    int64_t y = yMid + slope * (x - pivot) / 100;
    // A line that would leave the area ends where it meets the border, which keeps its slope;
    // clamping y alone would bend it. With slope -50 and the pivot at the left margin, it reaches
    // the top halfway across. A slope of 0 is excluded because it is the divisor.
    if (slope != 0 && (y < yMin || y > yMax)) {
      y = y < yMin ? yMin : yMax;
      x = pivot + (y - yMid) * 100 / slope;
    }
    return GT::CPoint{static_cast<int>(x / 100), static_cast<int>(y / 100)};
  };
  // For each direction, the slopes to the left and to the right of the pivot.
  constexpr int kSlopes[4][2] = {{-1, 0}, {0, 1}, {-1, 1}, {1, 1}};
  // The factor -1 mirrors the left side, so a level above the middle lifts that end too, while
  // equal factors give one straight line. Clamping keeps the direction within the four rows.
  const auto [left, right] = kSlopes[ClampIndex(GetValueRefBuffer(2).GetIndex(), 4)];
  return {end(xMin, left * steepness), end(pivot, 0), end(xMax, right * steepness)};
}

void CBiasControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  const GT::CPoint middle = rect_.Center();
  DrawBackground(info);
  DrawAxis(info, {rect_.left, middle.y}, {rect_.right, middle.y});
  DrawAxis(info, {middle.x, rect_.top}, {middle.x, rect_.bottom});
  DrawCurve(info, GetPoints(), kGlowPercent);
}

bool CFadeRangeControl::ReadDefinition(CZelAttributes& attributes) {
  // Each colour attribute appends an entry, so the order in the definition decides which is
  // background, fade and range.
  const auto addColor = [this](const std::string& text) { return GT::ParseColor(text, colors_.emplace_back()); };
  if (!CZelControl::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {{"displayRange", [this](const std::string& text) { return ReadDisplayRange(text); }},
                       attr::Check("color", addColor, "Color is invalid.")})) {
    return false;
  }
  if (GetValueRefCount() != 2 && GetValueRefCount() != 4) return ReportError("Value reference must be 2 or 4.");
  if (colors_.size() != 3) return ReportError("Color must be back/fade/range.");
  // Equal ends such as 60 and 60 pass ReadDisplayRange, but GetEdges divides by the size of the
  // range, so they must be refused here.
  return shown_.Size() > 0 || ReportError("Display mRects[2] is invalid.");
}

std::string CFadeRangeControl::ReadDisplayRange(const std::string& text) {
  if (!GT::ScanIntPair(text, shown_.begin, shown_.end)) return "Display mRects[2] is invalid.";
  if (shown_.begin < 0 || shown_.end < shown_.begin) return "Display mRects[2] lower is invalid.";
  return shown_.end > 128 ? "Display mRects[2] upper is invalid." : "";
}

std::array<int, 6> CFadeRangeControl::GetEdges() const {
  const auto number = [this](int reference) -> int64_t {
    // An absent fade width counts as 0, which gives its bar no width.
    return reference < GetValueRefCount() ? GetValueRefBuffer(reference).GetNumber() : 0;
  };
  const auto x = [this](int64_t at) {
    return rect_.left + static_cast<int>((std::clamp<int64_t>(at, shown_.begin, shown_.end) - shown_.begin) *
                                         rect_.Width() / shown_.Size());
  };
  // One pixel to the left keeps a range with equal ends visible, except at the left border, where
  // there is no room. The minimum below stops the fade's edge from passing this one. Showing 0 to
  // 128 on 256 pixels from x = 0, a range of 60 to 72 with fades of 10 and 5 gives the edges 0,
  // 100, 119, 144, 154 and 256.
  const int rangeLeft = std::max(x(number(0)) - 1, rect_.left);
  return {rect_.left, std::min(x(number(0) - number(2)), rangeLeft), rangeLeft, x(number(1)), x(number(1) + number(3)),
          rect_.right};
}

void CFadeRangeControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  // Six edges bound five bars, and the colours mirror around the range in the middle, so three
  // colours are enough.
  constexpr int kColorOfBar[] = {0, 1, 2, 1, 0};
  const std::array<int, 6> edges = GetEdges();
  for (size_t bar = 0; bar < std::size(kColorOfBar); ++bar) {
    DrawBevelBar(info, {edges[bar], rect_.top, edges[bar + 1], rect_.bottom}, colors_[kColorOfBar[bar]]);
  }
}

}  // namespace qvl
