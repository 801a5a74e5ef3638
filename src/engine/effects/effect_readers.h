// Read one effect block of the parameter memory and hand it to its controller. An absent block gives the defaults: the
// bypass, or off. For the effect task, under the domain lock.
#pragma once

#include "effects/control/slot_controllers.h"
#include "engine/params/param_block_ref.h"

namespace qvl {

// The block may be a patch's, a rhythm set's or the performance's.
void ReadMfx(ParamBlockRef block, fx::CEfctPrmMfx& slot);
void ReadChorus(ParamBlockRef block, fx::CEfctPrmCho& chorus);
void ReadReverb(ParamBlockRef block, fx::CEfctPrmRev& reverb);

void ReadInsert(ParamBlockRef block, fx::CEfctPrmIfx& insert);
void ReadMastering(ParamBlockRef block, fx::CEfctPrmMas& mastering);

}  // namespace qvl
