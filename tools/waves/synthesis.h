#pragma once

#include "waves/zone.h"

namespace qvl::waves {

// The samples of one zone of a recipe, at no particular level. `library` holds the waves that a pattern may play.
// Throws std::runtime_error when the recipe is at fault.
Signal Synthesise(const Recipe& recipe, const Zone& zone, const std::vector<Recipe>& library);

}  // namespace qvl::waves
