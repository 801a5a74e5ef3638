#include "general/midi_device.h"

namespace qvl::ML {
namespace {

constexpr int kPollMilliseconds = 2;
constexpr int kMessagesPerPoll = 16;
constexpr int kWireBytesPerSecond = 3125;

}  // namespace

bool CInDevice::Reopen() {
  if (IsOpen()) return true;
  port_.reset();
  port_ = platform::GetMidiSystem().OpenInput(name_);
  timer_ = port_ ? platform::UiTimer::Start(kPollMilliseconds, true, [this] { Poll(); }) : nullptr;
  if (!timer_) port_.reset();
  return port_ != nullptr;
}

int CInDevice::Poll() {
  int count = 0;
  for (Bytes message; port_ && count < kMessagesPerPoll && port_->Read(message); ++count) {
    for (size_t i = 0; i < receivers_.size(); ++i) receivers_[i]->OnBytes(message);
  }
  return count;
}

bool COutDevice::Reopen() {
  if (IsOpen()) return true;
  port_.reset();
  port_ = platform::GetMidiSystem().OpenOutput(name_);
  return port_ != nullptr;
}

bool COutDevice::Send(ByteSpan bytes) {
  if (!IsOpen() || CMessage::Classify(bytes) == MessageKind::kBroken) return false;
  if (CShortMessage message; CMessage::IsShort(bytes)) return message.Assign(bytes) && port_->Write(message.GetBytes());

  if (pause_.IsRunning() && !pause_.IsExpired()) platform::GetMidiSystem().Wait(pause_.GetRemaining());
  const int wireTime = static_cast<int>(bytes.size()) * 1000 / kWireBytesPerSecond;
  pause_.Start(interval_ < kPlusWireTime ? interval_ : interval_ - kPlusWireTime + wireTime);
  return port_->Write(bytes);
}

}  // namespace qvl::ML
