// The words that the insert programs and their types have in common. Pairs are left and right.
#pragma once

#include "effects/dsp/compressor_cell.h"
#include "effects/system/band_splitter.h"

namespace qvl::fx::insert {

inline constexpr std::array<EqCoefs, 2> kEq = {EqAt(25), EqAt(36)};

struct EnhancerCoefs {
  SectionCoefs highPass;
  int sensitivity;
  SectionCoefs lowPass;
  int mix;
};
inline constexpr std::array<EnhancerCoefs, 2> kEnhancer = {
    {{SectionAt(25), 28, SectionAt(34), 38}, {SectionAt(43), 46, SectionAt(52), 56}}};

// How much of each channel's mid band the centre cancel takes from the other.
inline constexpr CoefList<2> kCancelWeight = {24, 27};
inline constexpr std::array<SplitterCoefs, 2> kCancelBands = {SplitterAt(32), SplitterAt(49)};

inline constexpr int kCompressorLevel = 24;
inline constexpr CompressorCoefs kCompressor = CompressorAt(33);
inline constexpr int kCompressorReset = 63;

inline constexpr int kGateThreshold = 34;
inline constexpr WideCoef kGateHoldStep = WideAt(42);
inline constexpr WideCoef kGateOpenStep = WideAt(47);
inline constexpr WideCoef kGateCloseStep = WideAt(56);

inline constexpr int kImpulseTrigger = 23;
inline constexpr int kImpulseLevel = 39;

}  // namespace qvl::fx::insert
