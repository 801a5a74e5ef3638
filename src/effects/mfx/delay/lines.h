// What all delays have in common: where their lines lie, how long they get, and their first words.
#pragma once

#include "effects/dsp/block_layout.h"
#include "effects/dsp/coef_groups.h"

namespace qvl::fx {

// A region holds one long line or two short ones.
inline constexpr int kFirstLine = kMfxRegion;
inline constexpr int kSecondLine = kMfxRegion + 0xE000;
inline constexpr int kLongLineMs = 2600;
inline constexpr int kShortLineMs = 1300;

// Where a fixed tap stands until the set-up moves it.
constexpr int DefaultTapOn(int line) { return line + 44100; }

inline constexpr int kDelayFeedback = 141;
inline constexpr MixCoefs kDelayMix = MixAt(144);

struct TapOutputCoefs {
  int level;
  SideCoefs pan;
};

}  // namespace qvl::fx
