#include "editor/controls/lfo.h"

#include <algorithm>

#include "editor/controls/lfo_shapes.h"

namespace qvl {
namespace {

// Times are in units of the longest delay and fade together.
constexpr double kStepsAUnit = 254;
constexpr double kTimeShown = 1.125;
constexpr int kCentredOffset = 2;
constexpr int kShortestPeriod = 4;

}  // namespace

bool CLfoControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelControl::ReadDefinition(attributes) && ReadColors(attributes, true) &&
         (GetValueRefCount() == kReferenceCount || ReportError("valueRef count is invalid.\n"));
}

// Beyond 127 the rate is a note length, from the shortest to the longest.
int CLfoControl::PeriodInPixels() const {
  const int index = std::min(Index(kRate), 149);
  const int rate = index < 128 ? index : (149 - index) * 127 / 21;
  const double cyclesAUnit = rate * 30.0 / 127 + 2;
  return std::max(GT::RoundToInt((rect_.Width() - 2) / (kTimeShown * cyclesAUnit)), kShortestPeriod);
}

double CLfoControl::FadeAt(double time) const {
  const double since = time - Index(kDelay) / kStepsAUnit;
  const double length = Index(kFadeTime) / kStepsAUnit;
  const double progress = length > 0 ? std::clamp(since / length, 0.0, 1.0) : since >= 0;
  const bool fadesOut = Index(kFadeMode) % 2 != 0;
  return fadesOut ? 1 - progress : progress;
}

std::vector<GT::CPoint> CLfoControl::BuildCurve() const {
  LfoSteps steps{.interpolated = Index(kStepType) != 0};
  for (int step = 0; step < std::ssize(steps.levels); ++step)
    steps.levels[step] = GetValueRefBuffer(kFirstStep + step).GetNumber();
  const LfoWaveform waveform = CreateWaveform(static_cast<LfoShape>(ClampIndex(Index(kShape), kLfoShapeCount)), steps);

  // Full swing is a quarter of the height either way, and each step of the offset an eighth.
  const GT::CRect box = rect_.Inset(1, 1);
  if (box.IsEmpty()) return {};
  const int middle = box.Center().y;
  const int amplitude = -box.Height() / 4;
  const double centre = middle - GT::RoundHalfAway((Index(kOffset) - kCentredOffset) * (box.Height() / 8.0));
  const double period = PeriodInPixels();

  std::vector<GT::CPoint> curve;
  for (int column = 0; column < box.Width(); ++column) {
    const int y = std::clamp(GT::RoundToInt(waveform(column / period) * amplitude + centre), box.top, box.bottom);
    curve.push_back(
        {box.left + column, GT::RoundToInt(FadeAt(column * kTimeShown / box.Width()) * (y - middle) + middle)});
  }
  return curve;
}

void CLfoControl::DrawMarker(UL::CDrawInfo& info, int64_t steps) const {
  const double share = std::min(static_cast<double>(steps) / kStepsAUnit / kTimeShown, 1.0);
  const int x = GT::RoundToInt(rect_.left + 1 + share * (rect_.Width() - 2));
  DrawAxis(info, {x, rect_.top}, {x, rect_.bottom});
}

void CLfoControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  DrawBackground(info);
  DrawAxis(info, {rect_.left, rect_.Center().y}, {rect_.right, rect_.Center().y});
  DrawMarker(info, Index(kDelay));
  DrawMarker(info, int64_t{Index(kDelay)} + Index(kFadeTime));
  // A halo in the background's colour clears the axes along the curve.
  DrawCurve(info, BuildCurve(), 100);
}

}  // namespace qvl
