// What the Linux back end needs of its UI loop besides timers. Call with the UI lock held.
#pragma once

#include <functional>

namespace qvl::platform {

// `serve` runs on the loop's thread whenever the file has something to read, and at other times too: it must not block.
void WatchFile(int file, std::function<void()> serve);
void UnwatchFile(int file);
// Makes the loop serve its files soon.
void WakeUiThread();

// Waits until `done`, with the lock released and timers and files being served, on any thread.
void WaitOnUiLoop(const std::function<bool()>& done);
// Ends all such waits. When this returns, those of other threads are over and their callers have let go of the lock.
void EndUiLoopWaits();

}  // namespace qvl::platform
