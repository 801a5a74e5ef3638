// The dotted paths of the editor's values that the plug-in keeps in step with the engine and saves with a project.
// Constant data; any thread may use it.
#pragma once

#include <span>

namespace qvl {

inline constexpr int kParameterPathCount = 16303;
inline constexpr int kHostParameterCount = 233;

// Position i is automation index i for as long as there are any; name characters and view state follow, and last the
// patch name's characters 8 to 11, which were added after the others and so move none of them.
std::span<const char* const> allParameterPaths();

// The parameters that the host sees, by host index. They keep the order of allParameterPaths().
std::span<const char* const> automatableParameterPaths();

// The paths that stay out of the state chunk.
std::span<const char* const> unstoredParameterPaths();

}  // namespace qvl
