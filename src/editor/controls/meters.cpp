/*
 * Shows the peak of one output channel as a bar or as a needle. At a tick both read the peak, pass
 * it through the same hold, which rises at once and falls at a set rate, and repaint if the
 * visible position has moved. The bar's scale is logarithmic and the needle's linear. The
 * parameter values play no part in the level: an update from them just blanks the picture until
 * the next tick.
 */
#include "editor/controls/meters.h"

#include <cmath>

#include "editor/conductor_link.h"
#include "uiframework/controls/axis.h"

namespace qvl {
namespace {

constexpr int kFine = 1000;
constexpr int kFullBar = 999;
// A decade is 20 dB, so 999 steps make the 60 dB.
constexpr int kStepsADecade = 333;

// Nothing without an engine, and for a channel that does not exist.
std::optional<float> ReadPeak(const CZelControl& meter, int channel) {
  IConductor* conductor = GetConductorRegistry().Find(&meter.GetInstance());
  if (!conductor || channel < 0 || channel > 1) return std::nullopt;
  const float peak = conductor->readPeak(channel);
  // A NaN fails the comparison and becomes 0 as well.
  return peak > 0 ? std::min(peak, 1.0f) : 0.0f;
}

// Rises at once, and falls over `steps` in twice `decay` ticks.
int32_t Hold(int32_t held, int32_t level, int32_t steps, int32_t decay) {
  // Thousandths keep a slow fall moving: 5 steps at a decay of 1000 lose 2 thousandths a tick,
  // where whole steps would lose none. A decay of 0 must not reach the division.
  return decay == 0 ? level * kFine : std::max(held - steps * (kFine / 2) / decay, level * kFine);
}

attr::Rule NotNegative(std::string_view tag, int32_t& number) {
  return attr::IntInRange(tag, number, 0, INT32_MAX, {});
}

}  // namespace

bool CBarGraphControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelBarGraphControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this,
                        {NotNegative("decay", decay_), attr::Int("ch", channel_), attr::Int("fade", fade_)});
}

void CBarGraphControl::UpdateFromValues() { ComputeBar(kFullBar, 0); }

bool CBarGraphControl::OnTimer() {
  // The floor keeps the logarithm finite and lands on step 0. A peak of 0.1 gives 666, and 1 gives
  // 999.
  const float peak = std::max(ReadPeak(*this, channel_).value_or(0), 0.001f);
  held_ = Hold(held_, static_cast<int32_t>(std::log10(peak) * kStepsADecade + kFullBar), kFullBar + 1, decay_);
  const GT::CRect before = GetLitRect();
  ComputeBar(kFullBar, held_ / kFine);
  if (GetLitRect() != before) Invalidate();
  return false;
}

// The picture stands still, with its left or bottom edge on the control's, and the bar uncovers it.
void CBarGraphControl::Draw(UL::CDrawInfo& info) {
  const GT::CRect& lit = GetLitRect();
  if (!info.IsVisible(lit)) return;
  const CZelAxis axis{horizontal_};
  const GT::CPoint origin{rect_.left, horizontal_ ? rect_.top : rect_.bottom - bitmap_->GetStateSize().cy};
  // Positions count from the bar's fixed end.
  const auto draw = [&](int from, int to, int opacity) {
    // A vertical bar grows upwards from its bottom, so the two ends change places.
    const GT::CRect part = horizontal_ ? axis.Between(lit, lit.left + from, lit.left + to)
                                       : axis.Between(lit, lit.bottom - to, lit.bottom - from);
    if (!part.IsEmpty())
      bitmap_->GetPicture().DrawBlended(info, part.TopLeft(), static_cast<uint8_t>(opacity), part.GetSize(),
                                        part.TopLeft() - origin);
  };
  const int length = axis.Along(lit.GetSize());
  // The soft edge takes no more than the room left beyond the bar, so a full bar is opaque to its
  // end. With 100 pixels, a fade of 8 and a bar of 95, it is 5 pixels long, with opacities from
  // 224 down to 96.
  const int soft = std::max(0, std::min({axis.Along(rect_.GetSize()) - length, fade_, length}));
  draw(0, length - soft, 255);
  // This runs only if `fade_` is above 0, so the division holds.
  for (int step = 0; step < soft; ++step)
    draw(length - soft + step, length - soft + step + 1, 255 - 255 * (step + 1) / fade_);
}

bool CNeedleMeterControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelDisplayControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this, {NotNegative("decay", decay_), NotNegative("ch", channel_)});
}

// A state that the bitmap lacks draws nothing, until the next tick.
void CNeedleMeterControl::UpdateFromValues() { GetTextOperator().SetPictorialState(-1); }

bool CNeedleMeterControl::OnTimer() {
  CZelDisplayControl::OnTimer();
  CZelSingleTextOperator& needle = GetTextOperator();
  const std::optional<float> peak = ReadPeak(*this, channel_);
  const int32_t lastState = needle.GetPictureCount() - 1;
  // Without a peak or a picture the needle stays where it is.
  if (!peak || lastState < 0) return false;
  // With 10 pictures a peak of 0.5 gives state 4, and only a full peak reaches 9.
  held_ = Hold(held_, static_cast<int32_t>(*peak * static_cast<float>(lastState)), lastState, decay_);
  if (needle.GetPictorialState() != held_ / kFine) Invalidate();
  needle.SetPictorialState(held_ / kFine);
  return false;
}

}  // namespace qvl
