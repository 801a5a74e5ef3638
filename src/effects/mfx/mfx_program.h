// All that the program of a multi-effect is written in. motion/trepan.cpp is a short example.
#pragma once

#include "effects/dsp/delay_taps.h"
#include "effects/dsp/filters.h"
#include "effects/dsp/modulators.h"
#include "effects/dsp/program.h"
#include "effects/mfx/registry.h"

namespace qvl::fx {

// The base of the multi-effect programs. A program is written for slot 0 (coefficients 140 to 379, address words 13 to
// 52, delay addresses from kMfxRegion on), and works in any slot. It supplies `Stereo Tick(Stereo in)`.
template <class Program>
class CInternalMfx : public StereoProgram<Program> {
 public:
  using StereoProgram<Program>::StereoProgram;
};

}  // namespace qvl::fx
