// The delays whose time glides, and bends the pitch of what is in the line: the words that their programs and types
// have in common.
#pragma once

#include <array>

#include "effects/dsp/modulators.h"
#include "effects/mfx/delay/lines.h"
#include "effects/mfx/registry.h"

namespace qvl::fx::glide {

constexpr TimeGlide::Coefs GlideAt(int time, int creep) { return {WideAt(time), WideAt(time + 2), creep, time + 17}; }

// One long line.
namespace tmdly {

inline constexpr SideCoefs kPan = {150, 153};
inline constexpr int kFilters = 162;
inline constexpr TimeGlide::Coefs kTime = GlideAt(170, 184);
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(215);

}  // namespace tmdly

// A line for each channel.
namespace sttmdly {

inline constexpr SideCoefs kFilters = {158, 169};
inline constexpr std::array<TimeGlide::Coefs, 2> kTimes = {GlideAt(177, 191), GlideAt(208, 191)};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(250);

}  // namespace sttmdly

// The shuffle delay: tap A, and tap B at a share of its time.
namespace sfdly {

inline constexpr int kFilters = 156;
inline constexpr std::array<TimeGlide::Coefs, 2> kTimes = {GlideAt(164, 178), GlideAt(185, 178)};
inline constexpr TapOutputCoefs kOutputA = {215, {229, 236}};
inline constexpr TapOutputCoefs kOutputB = {226, {230, 237}};
inline constexpr StereoEqCoefs kOutputEq = StereoEqAt(243);

}  // namespace sfdly

void AddPrograms(MfxRegistry& registry);
void AddTypes(MfxRegistry& registry);

}  // namespace qvl::fx::glide
