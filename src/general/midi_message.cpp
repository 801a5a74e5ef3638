#include "general/midi_message.h"

#include <algorithm>
#include <numeric>

namespace qvl::ML {
namespace {

constexpr uint8_t kStatusBit = 0x80;

size_t LengthOfStatus(uint8_t status) {
  constexpr uint8_t kTimeCode = 0xF1, kSongPosition = 0xF2, kSongSelect = 0xF3;
  if (status == kSongPosition) return 3;
  if (status == kTimeCode || status == kSongSelect) return 2;
  if (status >= kStartOfExclusive) return 1;
  const bool isProgramOrPressure = status >= 0xC0 && status < 0xE0;
  return isProgramOrPressure ? 2 : 3;
}

bool IsFramed(ByteSpan bytes) {
  return bytes.size() >= 3 && bytes.front() == kStartOfExclusive && bytes.back() == kEndOfExclusive &&
         std::all_of(bytes.begin() + 1, bytes.end() - 1, [](uint8_t byte) { return byte < kStatusBit; });
}

Bytes Take(ByteSpan& rest, size_t count) {
  Bytes taken(rest.begin(), rest.begin() + count);
  rest = rest.subspan(count);
  return taken;
}

// Any zeros and the byte after them; empty when the zeros never end.
Bytes TakeId(ByteSpan& rest) {
  const auto last = std::ranges::find_if(rest, [](uint8_t byte) { return byte != 0; });
  return last == rest.end() ? Bytes() : Take(rest, last - rest.begin() + 1);
}

}  // namespace

CMessage::CMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  SetStatus(status);
  SetData1(data1);
  SetData2(data2);
}

MessageKind CMessage::Classify(ByteSpan bytes) {
  if (bytes.empty()) return MessageKind::kBroken;
  if (bytes[0] != kStartOfExclusive) {
    return bytes[0] == 0 || bytes[0] >= kStatusBit ? MessageKind::kShort : MessageKind::kBroken;
  }
  if (bytes.size() < 3) return MessageKind::kBroken;
  return bytes[1] == kMorvelId ? MessageKind::kMorvel : MessageKind::kLong;
}

void CMessage::SetStatus(uint8_t status) {
  if (status >= kStatusBit) bytes_.resize(LengthOfStatus(status));
  SetByte(0, status);
}

bool CMessage::Assign(ByteSpan bytes) {
  if (bytes.empty()) return false;
  *this = CMessage(bytes);
  SetStatus(GetStatus());
  return true;
}

bool CLongMessage::Assign(ByteSpan bytes) {
  if (!IsFramed(bytes)) return false;
  bytes_ = Bytes(bytes.begin(), bytes.end());
  return true;
}

Bytes ModelIdFromIdentityReply(const CLongMessage& reply) {
  constexpr size_t kLastByte = 6, kLeadingZeros = 7;
  Bytes id(reply.GetByte(kLeadingZeros));
  id.push_back(reply.GetByte(kLastByte));
  return id;
}

bool CMorvelMessage::Parse(ByteSpan bytes, int addressLength) {
  constexpr size_t kShortest = 6;
  if (bytes.size() < kShortest || !IsFramed(bytes)) return false;
  manufacturerId = bytes[1];
  deviceId = bytes[2];
  ByteSpan rest = bytes.subspan(3, bytes.size() - 4);
  modelId = TakeId(rest);
  command = TakeId(rest);
  if (modelId.empty() || command.empty() || addressLength < 0) return false;
  if (addressLength > 0 && std::ssize(rest) <= addressLength) return false;
  address = Take(rest, addressLength);
  data = Take(rest, rest.empty() ? 0 : rest.size() - 1);
  checksum = address.empty() && data.empty() ? kNoChecksum : rest.front();
  return true;
}

Bytes CMorvelMessage::GetBytes() const {
  Bytes bytes{kStartOfExclusive, manufacturerId, deviceId};
  for (const Bytes* field : {&modelId, &command, &address, &data}) {
    bytes.insert(bytes.end(), field->begin(), field->end());
  }
  if (checksum != kNoChecksum) bytes.push_back(checksum);
  bytes.push_back(kEndOfExclusive);
  return bytes;
}

uint8_t CMorvelMessage::CalcChecksum() const {
  if (address.empty() && data.empty()) return kNoChecksum;
  return -std::accumulate(data.begin(), data.end(), std::accumulate(address.begin(), address.end(), 0u)) & 0x7F;
}

}  // namespace qvl::ML
