// The HB head and system blocks mirror some system, performance and multi parameters. These copy them across, in both
// directions; the writes commit the native blocks. Parameter task.
#pragma once

#include "engine/params/edit_context.h"

namespace qvl {

void ReadStateHeader(ParameterMemory& memory);
void WriteStateHeader(EditContext& context);

// The voice reserves and the solo part, and the chorus and the reverb while they are of the HB types. Only the
// performance and the multi have them; for another kind these do nothing.
void ReadViewState(ParameterMemory& memory, int kind);
void WriteViewState(EditContext& context, int kind);

void ResetViewState(ParameterMemory& memory, int kind);

}  // namespace qvl
