// The program ids of the chorus, reverb, insert and mastering slots.
#pragma once

#include "effects/dsp/program.h"

namespace qvl::fx {

enum ChorusProgramId { kChorusOffId, kChorusId, kChorusDelayId, kChorusRamClearId };
enum ReverbProgramId { kReverbOffId, kReverbAltId, kRoomId, kHallId, kPlateId, kReverbId, kReverbRamClearId };
enum InsertProgramId {
  kInsertThruId,
  kInsertEqId,
  kInsertEnhancerId,
  kInsertCompressorId,
  kNoiseSuppressorId,
  kCentreCancelId,
  kInsertRamClearId,
  kImpulseId
};
enum MasteringProgramId { kMasteringOffId, kMultibandId };

// Any other id gives the slot's off or bypass program.
ProgramFactory FindChorusProgram(int id);
ProgramFactory FindReverbProgram(int id);
ProgramFactory FindInsertProgram(int id);
ProgramFactory FindMasteringProgram(int id);

}  // namespace qvl::fx
