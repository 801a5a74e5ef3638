// MIDI ports without devices. Needs a FakeDesktop, whose clock its waits advance.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>

#include "general/midi_message.h"
#include "general/profile.h"
#include "platform/clock.h"
#include "platform/midi.h"
#include "support/fake_desktop.h"

namespace qvl::test {

// Takes the system's place for as long as it lives, and leaves no stored connection. Every port that is plugged in
// is an input and an output, and can be open only once in each direction.
class FakeMidi final : public platform::MidiSystem {
 public:
  struct Sent {
    ML::Bytes bytes;
    uint32_t time;
  };

  FakeMidi() { platform::SetMidiSystem(this); }
  ~FakeMidi() override {
    platform::SetMidiSystem(nullptr);
    for (const std::string word : {"In", "Out"})
      GT::GetIniProfile().WriteString("MIDIConnection/MIDI" + word + "Device0", "(none)");
  }

  std::vector<std::string> InputNames() override { return plugged; }
  std::vector<std::string> OutputNames() override { return plugged; }
  std::unique_ptr<platform::MidiInPort> OpenInput(const std::string& name) override { return Open(name, "in "); }
  std::unique_ptr<platform::MidiOutPort> OpenOutput(const std::string& name) override { return Open(name, "out "); }
  void Wait(int milliseconds) override { FakeDesktop::AdvanceClock(milliseconds); }

  std::vector<std::string> plugged;
  std::vector<std::string> open;  // "in <name>" and "out <name>".
  std::deque<ML::Bytes> arriving;
  std::vector<Sent> sent;
  std::function<void(const ML::Bytes&)> onSent;

 private:
  struct Port final : platform::MidiInPort, platform::MidiOutPort {
    Port(FakeMidi& owner, std::string port, std::string use) : midi(owner), name(std::move(port)), key(std::move(use)) {
      midi.open.push_back(key);
    }
    ~Port() override { std::erase(midi.open, key); }

    bool IsPresent() const override { return std::ranges::count(midi.plugged, name) != 0; }
    bool Read(ML::Bytes& message) override {
      if (midi.arriving.empty()) return false;
      message = std::move(midi.arriving.front());
      midi.arriving.pop_front();
      return true;
    }
    bool Write(ML::ByteSpan message) override {
      midi.sent.push_back({{message.begin(), message.end()}, platform::TickCount()});
      if (midi.onSent) midi.onSent(midi.sent.back().bytes);
      return true;
    }

    FakeMidi& midi;
    std::string name, key;
  };

  std::unique_ptr<Port> Open(const std::string& name, const std::string& direction) {
    if (std::ranges::count(plugged, name) == 0 || std::ranges::count(open, direction + name) != 0) return nullptr;
    return std::make_unique<Port>(*this, name, direction + name);
  }
};

}  // namespace qvl::test
