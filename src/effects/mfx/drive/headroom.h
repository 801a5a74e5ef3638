// The drives take the mixer's headroom away in two steps ahead of their clips, and give it back behind them.
#pragma once

namespace qvl::fx::drive {

inline constexpr double kGainAfterEight = 1.5980224609375;
inline constexpr double kDriveInputGain = 8 * kGainAfterEight;
inline constexpr double kDriveOutputGain = 0.625762939453125 / 8;

}  // namespace qvl::fx::drive
