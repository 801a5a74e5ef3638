// The first-order three-band split of the centre cancel and the mastering compressor.
#pragma once

#include "effects/dsp/filters.h"

namespace qvl::fx {

// A low-pass and a high-pass at each of the two corners.
struct SplitterCoefs {
  SectionCoefs belowLower, aboveLower, belowUpper, aboveUpper;
};
constexpr SplitterCoefs SplitterAt(int first) {
  return {SectionAt(first), SectionAt(first + 4), SectionAt(first + 7), SectionAt(first + 11)};
}

class BandSplitter {
 public:
  enum Band { kLow, kMid, kHigh, kBandCount };

  BandSplitter(TrqDspSim& dsp, SplitterCoefs coefs)
      : belowLower_(dsp, coefs.belowLower, kClosedSection),
        aboveLower_(dsp, coefs.aboveLower, kClosedSection),
        belowUpper_(dsp, coefs.belowUpper, kClosedSection),
        aboveUpper_(dsp, coefs.aboveUpper, kClosedSection) {}

  std::array<double, kBandCount> Run(double x) {
    return {Saturate(belowLower_.Run(x)), Saturate(belowUpper_.Run(aboveLower_.Run(x))), Saturate(aboveUpper_.Run(x))};
  }

 private:
  FirstOrder belowLower_, aboveLower_, belowUpper_, aboveUpper_;
};

}  // namespace qvl::fx
