// What all reverb programs and their types have in common.
#pragma once

#include <memory>

#include "effects/dsp/program.h"
#include "effects/system/system_programs.h"

namespace qvl::fx::reverb {

// The address words at which a delay line is written, and at which it ends.
struct Line {
  int write, end;
};

// The write addresses of a program's lines are the address words from this one on.
inline constexpr int kPreDelayLine = 146;

std::unique_ptr<DspProgram> MakeTwinLoop(std::pmr::memory_resource& storage, const ProgramSite& site);
std::unique_ptr<DspProgram> MakeRoom(std::pmr::memory_resource& storage, const ProgramSite& site);
std::unique_ptr<DspProgram> MakeHall(std::pmr::memory_resource& storage, const ProgramSite& site);
std::unique_ptr<DspProgram> MakePlate(std::pmr::memory_resource& storage, const ProgramSite& site);

// The room, the hall or the plate. A plain one runs a sample at a time, as the sound is defined; the others read their
// output taps for the whole block at once where this processor lets them, and sound the same.
std::unique_ptr<DspProgram> MakeTank(std::pmr::memory_resource& storage, const ProgramSite& site, ReverbProgramId id,
                                     bool plain);

}  // namespace qvl::fx::reverb
