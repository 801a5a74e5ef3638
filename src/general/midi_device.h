// A MIDI port by its name, whether or not it can be opened at the moment. Call with the UI lock held.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "general/midi_message.h"
#include "general/timer.h"
#include "platform/midi.h"

namespace qvl::ML {

class IMessageHandler {
 public:
  // One whole message. Returns whether it was of use.
  virtual bool OnBytes(ByteSpan bytes) = 0;

 protected:
  ~IMessageHandler() = default;
};

// While it is open, a timer polls it.
class CInDevice {
 public:
  explicit CInDevice(std::string name) : name_(std::move(name)) {}
  CInDevice(const CInDevice&) = delete;
  CInDevice& operator=(const CInDevice&) = delete;

  const std::string& GetName() const { return name_; }
  bool IsOpen() const { return port_ && port_->IsPresent(); }
  // Opens it unless it is open.
  bool Reopen();

  void AddReceiver(IMessageHandler& receiver) { receivers_.push_back(&receiver); }
  void RemoveReceiver(IMessageHandler& receiver) { std::erase(receivers_, &receiver); }

  // Hands a few of the waiting messages to every receiver, so that a burst cannot hold the thread. Returns how many.
  int Poll();

 private:
  std::string name_;
  std::vector<IMessageHandler*> receivers_;
  std::unique_ptr<platform::MidiInPort> port_;
  std::unique_ptr<platform::UiTimer> timer_;
};

class COutDevice {
 public:
  // Added to an interval, this makes it count from the end of a message's time on the wire.
  static constexpr int kPlusWireTime = 10000;

  explicit COutDevice(std::string name) : name_(std::move(name)) {}

  const std::string& GetName() const { return name_; }
  bool IsOpen() const { return port_ && port_->IsPresent(); }
  bool Reopen();

  // The least time between two system-exclusive messages. Send() waits for it.
  void SetSysExInterval(int milliseconds) { interval_ = milliseconds; }
  bool Send(ByteSpan bytes);

 private:
  std::string name_;
  std::unique_ptr<platform::MidiOutPort> port_;
  int interval_ = 0;
  GT::CTimeout pause_;
};

}  // namespace qvl::ML
