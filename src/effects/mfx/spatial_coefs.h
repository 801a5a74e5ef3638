// The words of the 3D network that a set-up writes.
#pragma once

#include <array>

namespace qvl::fx {

// One of the two is 0.5. Loudspeakers need the stage that cancels their crosstalk; headphones do not.
struct ListenerSwitch {
  int headphones, loudspeakers;
};

using SpatialCoefs = std::array<ListenerSwitch, 2>;  // Left and right.

constexpr SpatialCoefs SpatialAt(int first) { return {{{first, first + 1}, {first + 2, first + 3}}}; }

}  // namespace qvl::fx
