// Groups of coefficient numbers that a program's block and the set-up that writes it have in common.
// The ...At() functions give the usual layout of a group from its lowest number.
#pragma once

#include <array>
#include <cstddef>

namespace qvl::fx {

// In place of a word that a section does not have. It reads 0.
inline constexpr int kNoCoef = -1;

template <size_t N>
using CoefList = std::array<int, N>;

// `count` numbers from `first` on.
template <size_t kCount>
constexpr CoefList<kCount> CoefRun(int first, int stride = 1) {
  CoefList<kCount> list{};
  for (size_t i = 0; i < kCount; ++i) list[i] = first + static_cast<int>(i) * stride;
  return list;
}

// The same list for a twin channel.
template <size_t N>
constexpr CoefList<N> Shifted(CoefList<N> list, int offset) {
  for (int& index : list) index += offset;
  return list;
}

// y = b0 x + b1 x' + a1 y'
struct SectionCoefs {
  int b0, b1, a1;
};
constexpr SectionCoefs SectionAt(int first) { return {first + 1, first, first + 2}; }

// y = b0 x + b1 x' + b2 x'' + 2 a1 y' + a2 y''
struct BiquadCoefs {
  int b0, b1, b2, a1, a2;
};
constexpr BiquadCoefs BiquadAt(int first) { return {first + 1, first, first + 2, first + 3, first + 4}; }

// One channel of the equaliser that ends most programs.
struct EqCoefs {
  SectionCoefs low, high;
  int level;
};
constexpr EqCoefs EqAt(int first) { return {SectionAt(first), SectionAt(first + 3), first + 7}; }

struct StereoEqCoefs {
  EqCoefs left, right;
};
constexpr StereoEqCoefs StereoEqAt(int first) { return {EqAt(first), EqAt(first + 10)}; }

// The two smoothed levels of a balance.
struct MixCoefs {
  int dry, wet;
};
constexpr MixCoefs MixAt(int dry) { return {dry, dry + 3}; }

// One word for each channel: the gains of a pan, or the output levels.
struct SideCoefs {
  int left, right;
};

// A value too fine for one word.
struct WideCoef {
  int coarse, fine;
};
constexpr WideCoef WideAt(int first) { return {first, first + 1}; }

// A rise of `trigger` makes an oscillator glide to the phase `target` + `offset`.
struct AlignCoefs {
  int trigger, target, offset, glide;
};
constexpr AlignCoefs AlignAt(int first) { return {first, first + 3, first + 4, first + 7}; }

struct LfoCoefs {
  WideCoef rate;
  AlignCoefs align;
};

// Two address words on one delay line, and the step that fades between them.
struct TapPairCoefs {
  int addressA, addressB, fade;
};

// A sixteen-step sequencer.
struct StepCoefs {
  static constexpr int kSteps = 16;

  WideCoef rate;
  int hold;     // 0.5 keeps the offset that a restart left, and 0 drops it.
  int restart;  // A rise restarts the sequence.
  AlignCoefs align;
  int offsetWeight, positionBias;
  int lastBoundary;

  // Steps count from 0. Step 0 has no boundary.
  constexpr int Boundary(int step) const { return lastBoundary + 2 * (kSteps - 1 - step); }
  constexpr int Value(int step) const { return step == 0 ? lastBoundary + 32 : Boundary(step) + 3; }
  // The boundaries of the off-beat steps, which a shuffle moves.
  constexpr CoefList<kSteps / 2> OffBeats() const { return CoefRun<kSteps / 2>(Boundary(1), -4); }
};
constexpr StepCoefs StepsAt(int rate, int lastBoundary, int alignTrigger) {
  AlignCoefs align = AlignAt(alignTrigger);
  align.offset = rate + 8;
  return {WideAt(rate), rate + 4, rate + 6, align, alignTrigger + 13, alignTrigger + 14, lastBoundary};
}

}  // namespace qvl::fx
