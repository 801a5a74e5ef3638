// The computer's MIDI ports. A port is open for as long as its object lives. Call with the UI lock held.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qvl::platform {

class MidiInPort {
 public:
  virtual ~MidiInPort() = default;
  // False once the device has been unplugged.
  virtual bool IsPresent() const = 0;
  // Takes the oldest message that has arrived, without waiting. One that is not system exclusive is padded to three
  // bytes. System real-time messages are left out, and so is whatever arrives while about a thousand are unread.
  virtual bool Read(std::vector<uint8_t>& message) = 0;
};

class MidiOutPort {
 public:
  virtual ~MidiOutPort() = default;
  virtual bool IsPresent() const = 0;
  // One whole message. System exclusive may block for half a second.
  virtual bool Write(std::span<const uint8_t> message) = 0;
};

class MidiSystem {
 public:
  virtual ~MidiSystem() = default;

  virtual std::vector<std::string> InputNames() = 0;
  virtual std::vector<std::string> OutputNames() = 0;
  // Null when there is no port of exactly this name, or it is taken.
  virtual std::unique_ptr<MidiInPort> OpenInput(const std::string& name) = 0;
  virtual std::unique_ptr<MidiOutPort> OpenOutput(const std::string& name) = 0;

  // Gives the other end time. The UI lock stays held.
  virtual void Wait(int milliseconds);
};

MidiSystem& GetMidiSystem();
// Lets a test stand in for the ports; null restores the system's.
void SetMidiSystem(MidiSystem* system);

// Each operating system defines this.
MidiSystem& NativeMidiSystem();

}  // namespace qvl::platform
