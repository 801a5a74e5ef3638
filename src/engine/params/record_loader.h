// Copies whole records from the user memory, the preset store or an expansion into the temporary memory, and announces
// each with a mode event. A record that cannot be fetched becomes an INIT record whose name says so. Domain lock held.
#pragma once

#include "engine/params/edit_context.h"

namespace qvl {

namespace patch_category {
constexpr int kNone = 0;
constexpr int kAcousticPiano = 1;
constexpr int kElectricPiano = 2;
}  // namespace patch_category

int GetPatchCategory(EditContext& context, SoundSource source);

// `kind` is a patch or a rhythm set. A sample leaves the part's patch as it is.
void LoadPartSound(EditContext& context, RecordKind kind, int partKind, int part, SoundSource source);

// Multisample `number` of a table into the part, whose rhythm controllers return to their defaults. One that cannot be
// read gives an INIT record.
void LoadPartMultisample(EditContext& context, int partKind, int part, int table, int number);

// The performance that the sound-mode block selects, or the fixed one of a GM or HB mode. A select that names no
// performance loads nothing.
void LoadTempPerformance(EditContext& context);

// An arpeggio, rhythm pattern, chord form or rhythm group. `sourceParam` of `settings` chooses the user memory or the
// preset store, and `numberParam` the item.
void LoadTempSlot(EditContext& context, RecordKind kind, int slot, const ParamBlockRef& settings, int sourceParam,
                  int numberParam);

}  // namespace qvl
