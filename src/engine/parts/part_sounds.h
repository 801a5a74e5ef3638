// Makes a part play what its sound select names. Domain lock held.
#pragma once

#include "engine/params/edit_context.h"
#include "engine/parts/parts.h"

namespace qvl {

// Sets the part's sound kind and drum map, and leaves its records as they are.
void RefreshPartSound(EditContext& context, const Parts& parts, int kind, int part);

// Also loads the sound, and posts the mode event.
void ApplyPartSoundSelect(EditContext& context, const Parts& parts, int kind, int part);

}  // namespace qvl
