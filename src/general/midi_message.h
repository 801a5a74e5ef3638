// MIDI messages as their bytes on the wire. They are plain values.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qvl::ML {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

inline constexpr uint8_t kStartOfExclusive = 0xF0;
inline constexpr uint8_t kEndOfExclusive = 0xF7;
inline constexpr uint8_t kMorvelId = 0x41;

enum class MessageKind { kShort, kLong, kMorvel, kBroken };

// A channel or system message of one to three bytes, or any bytes that arrived. A byte that is missing reads as 0.
class CMessage {
 public:
  CMessage() = default;
  explicit CMessage(ByteSpan bytes) : bytes_(bytes.begin(), bytes.end()) {}
  CMessage(uint8_t status, uint8_t data1, uint8_t data2);

  static MessageKind Classify(ByteSpan bytes);
  static bool IsShort(ByteSpan bytes) { return Classify(bytes) == MessageKind::kShort; }

  const Bytes& GetBytes() const { return bytes_; }
  uint8_t GetByte(size_t index) const { return index < bytes_.size() ? bytes_[index] : 0; }
  uint8_t GetStatus() const { return GetByte(0); }
  uint8_t GetData1() const { return GetByte(1); }
  uint8_t GetData2() const { return GetByte(2); }

  // Also gives the message the length that belongs to the status.
  void SetStatus(uint8_t status);
  void SetData1(uint8_t value) { SetByte(1, value); }
  void SetData2(uint8_t value) { SetByte(2, value); }
  // Takes the bytes, cut or padded to the length of their status. False when there are none.
  bool Assign(ByteSpan bytes);

 private:
  void SetByte(size_t index, uint8_t value) {
    if (index < bytes_.size()) bytes_[index] = value;
  }

  Bytes bytes_;
};

using CShortMessage = CMessage;

// A system-exclusive message, always well framed: F0, the manufacturer, 7-bit data, F7.
class CLongMessage {
 public:
  // False, and no change, for bytes that are not framed like that.
  bool Assign(ByteSpan bytes);

  const Bytes& GetBytes() const { return bytes_; }
  uint8_t GetByte(size_t index) const { return index < bytes_.size() ? bytes_[index] : 0; }
  uint8_t GetManufacturerId() const { return bytes_[1]; }

 private:
  Bytes bytes_{kStartOfExclusive, 0x00, kEndOfExclusive};
};

// The model ID that a universal identity reply names by its leading zeros and its last byte.
Bytes ModelIdFromIdentityReply(const CLongMessage& reply);

inline constexpr uint8_t kRq1Command = 0x11;  // Requests data.
inline constexpr uint8_t kDt1Command = 0x12;  // Sets data.
inline constexpr uint8_t kNoChecksum = 0xFF;

// The maker's own system-exclusive message. The model ID and the command are any zeros and then one other byte.
struct CMorvelMessage {
  // Takes received bytes apart; nothing in them tells the length of the address. It checks neither the manufacturer
  // nor the checksum.
  bool Parse(ByteSpan bytes, int addressLength);
  Bytes GetBytes() const;

  bool HasCommand(uint8_t single) const { return command == Bytes{single}; }
  // What makes address, data and checksum add up to a multiple of 128. Without address and data there is none.
  uint8_t CalcChecksum() const;
  void UpdateChecksum() { checksum = CalcChecksum(); }

  uint8_t manufacturerId = kMorvelId;
  uint8_t deviceId = 0x7F;  // Every device.
  Bytes modelId{0x42};
  Bytes command{kDt1Command};
  Bytes address;
  Bytes data;
  uint8_t checksum = kNoChecksum;
};

}  // namespace qvl::ML
