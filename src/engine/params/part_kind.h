// Sound modes, and the four sets of parts ("views") that they choose between.
#pragma once

namespace qvl {

// A part is named by a part kind and a number. The kind is any sound mode that uses the part's view.
namespace sound_mode {
constexpr int kPatch = 0;
constexpr int kPerformance = 1;
constexpr int kGm1 = 2;
constexpr int kGm2 = 3;
constexpr int kHb = 4;
constexpr int kPiano = 5;  // Patch mode, limited to the two piano categories.
constexpr int kMulti = 6;
constexpr int kGpi = 7;

// The modes that play the built-in sound set from a fixed performance.
constexpr bool UsesSoundSet(int mode) { return mode >= kGm1 && mode <= kHb; }
}  // namespace sound_mode

enum class PartView { kPerformance, kPatch, kMulti, kGpi };

constexpr int kViewCount = 4;
constexpr int kMaxParts = 16;
constexpr int kDrumPart = 9;
constexpr int kFirstRhythmKey = 21;
constexpr int kLastRhythmKey = 108;

constexpr PartView ViewOf(int kind) {
  if (kind == sound_mode::kPatch || kind == sound_mode::kPiano) return PartView::kPatch;
  if (kind == sound_mode::kMulti) return PartView::kMulti;
  return kind == sound_mode::kGpi ? PartView::kGpi : PartView::kPerformance;
}

constexpr int PartCountOf(int kind) {
  if (ViewOf(kind) == PartView::kPatch) return 2;
  return ViewOf(kind) == PartView::kGpi ? 1 : kMaxParts;
}

// One kind for each view, in the order of PartView.
inline constexpr int kPartKinds[kViewCount] = {sound_mode::kPerformance, sound_mode::kPatch, sound_mode::kMulti,
                                               sound_mode::kGpi};

}  // namespace qvl
