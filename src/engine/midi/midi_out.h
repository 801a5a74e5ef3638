// The engine's MIDI output port, which carries its replies, edit echoes and program changes. Domain lock held.
//
// The plug-in connects no device. Messages then queue up until the port is full, after which each is dropped whole.
#pragma once

#include <boost/circular_buffer.hpp>
#include <cstdint>
#include <span>

#include "engine/kernel/touched_memory.h"
#include "engine/midi/message.h"

namespace qvl {

class IMidiOutDevice {
 public:
  virtual void SendByte(uint8_t byte) = 0;

 protected:
  ~IMidiOutDevice() = default;
};

class CMidiOut {
 public:
  static constexpr size_t kQueueBytes = 1023 * 4;

  // What was queued goes out at once.
  void SetDevice(IMidiOutDevice* device);
  void SetMuted(bool muted) { muted_ = muted; }

  void WriteMidiOutShort(MdwWord word);
  void WriteMidiOut(const SysExRecord& record) { Write(record.bytes()); }

 private:
  void Write(std::span<const uint8_t> message);
  void Pump();

  IMidiOutDevice* device_ = nullptr;
  bool muted_ = false;
  uint8_t runningStatus_ = 0;
  boost::circular_buffer<uint8_t> queue_ = TouchedRing<uint8_t>(kQueueBytes);
};

}  // namespace qvl
