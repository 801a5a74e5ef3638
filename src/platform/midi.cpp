#include "platform/midi.h"

#include <chrono>
#include <thread>

namespace qvl::platform {
namespace {

MidiSystem* replacement = nullptr;

}  // namespace

void MidiSystem::Wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

MidiSystem& GetMidiSystem() { return replacement ? *replacement : NativeMidiSystem(); }

void SetMidiSystem(MidiSystem* system) { replacement = system; }

}  // namespace qvl::platform
