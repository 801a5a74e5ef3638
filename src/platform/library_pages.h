// The library's own code and data, brought into memory before the audio thread runs any of it. Not on the audio thread.
#pragma once

namespace qvl::platform {

// Reads every page of the library's code and constant data into memory, and writes every page of its variables with
// the values that they hold, so that the audio thread never stops to have one of them mapped, read from the disk or
// copied for this process on its first write. The first call in a process does that; later calls return at once.
void TouchLibraryPages();

}  // namespace qvl::platform
