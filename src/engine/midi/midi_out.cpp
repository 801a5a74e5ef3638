/*
 * Turns outgoing messages into a byte queue with running status, and drains it whenever a device
 * is connected.
 */
#include "engine/midi/midi_out.h"

#include "engine/midi/status_class.h"

namespace qvl {

void CMidiOut::SetDevice(IMidiOutDevice* device) {
  device_ = device;
  Pump();
}

void CMidiOut::WriteMidiOutShort(MdwWord word) {
  const uint8_t bytes[] = {word.status, word.data1, word.data2};
  Write(std::span(bytes).first(MessageLength(word.status)));
}

void CMidiOut::Write(std::span<const uint8_t> message) {
  if (muted_ || message.empty() || message.size() > queue_.reserve()) return;
  const uint8_t statusByte = message.front();
  // A repeated channel status is left out: 90 3C 64 and then 90 40 64 queue five bytes. Realtime
  // bytes leave the running status alone, and system messages clear it.
  if (statusByte == runningStatus_) message = message.subspan(1);
  if (!IsRealtimeStatus(statusByte)) runningStatus_ = IsChannelStatus(statusByte) ? statusByte : 0;
  for (const uint8_t byte : message) queue_.push_back(byte);
  Pump();
}

void CMidiOut::Pump() {
  for (; device_ && !queue_.empty(); queue_.pop_front()) device_->SendByte(queue_.front());
}

}  // namespace qvl
