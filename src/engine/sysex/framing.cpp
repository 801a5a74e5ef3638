/*
 * Splits a complete message into a device ID and typed content, and builds a DT1 from its fields.
 * Frame checks the outer bytes and picks a parser by the manufacturer byte. The parsers shorten a
 * span from the front through the Take functions, so the order of those calls is the order of the
 * fields. Content that matches no known form becomes an Unhandled value. BuildDt1 uses the same
 * model table and checksum as the maker's parser.
 */
#include "engine/sysex/framing.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/midi/status_class.h"

namespace qvl::sysex {
namespace {

using Content = decltype(Framed::content);

struct Model {
  int id;
  // In bytes of 7 bits. The size field of an RQ1 has the same length.
  int addressLength;
};
constexpr Model kModels[] = {{0x110, 4}, {kOwnModel, 4}, {kHbModel, 3}, {0x46, 4},
                             {0x6A, 4},  {0x14A, 4},     {0x5D, 2},     {0x124, 5}};

constexpr int kIdExtension = 0x100;

int AddressLengthOf(int model) {
  const auto* row = std::ranges::find(kModels, model, &Model::id);
  // 0 marks an unknown model, which FrameMakerMessage rejects.
  return row == std::end(kModels) ? 0 : row->addressLength;
}

// The value that brings the sum to a multiple of 128. Bytes summing to 202 give 54, as 202 + 54 =
// 256. Over bytes that already include their checksum the result is 0.
uint8_t ChecksumOf(Bytes bytes) { return -std::accumulate(bytes.begin(), bytes.end(), 0) & 0x7F; }

// The Take functions consume what they return from the front of `bytes`.
std::optional<int> TakeId(Bytes& bytes) {
  // The bytes 00 6B give 16Bh, and 42 gives 42h. Input that is empty or all zeros yields nothing,
  // with the bytes used up.
  for (int extension = 0; !bytes.empty(); extension += kIdExtension) {
    const uint8_t byte = bytes.front();
    bytes = bytes.subspan(1);
    if (byte != 0) return extension + byte;
  }
  return std::nullopt;
}

int64_t TakeNumber(Bytes& bytes, size_t length) {
  int64_t number = 0;
  // The highest 7 bits come first: 01 02 gives 1 * 128 + 2 = 130. The caller must make sure that
  // `length` bytes are there.
  for (const uint8_t byte : bytes.first(length)) number = number << 7 | byte;
  bytes = bytes.subspan(length);
  return number;
}

bool TakePrefix(Bytes& bytes, std::initializer_list<uint8_t> prefix) {
  // On a mismatch `bytes` stays untouched, so that the caller can try the next prefix.
  if (bytes.size() < prefix.size() || !std::ranges::equal(bytes.first(prefix.size()), prefix)) return false;
  bytes = bytes.subspan(prefix.size());
  return true;
}

Content FrameMakerMessage(Bytes body) {
  // A missing ID becomes 0, which is not in the table and so ends as unknown.
  const int model = TakeId(body).value_or(0);
  const size_t length = AddressLengthOf(model);
  const auto command = static_cast<Command>(TakeId(body).value_or(0));
  if (length == 0 || (command != Command::kDt1 && command != Command::kRq1)) return Unhandled::kUnknownMakerMessage;

  // After the address come at least one data byte, or the size, and then the checksum.
  if (command == Command::kDt1 ? body.size() < length + 2 : body.size() != 2 * length + 1)
    return CutShort{model, command};
  // Has to come before TakeNumber, since the sum covers the address as well as the data and the
  // checksum.
  const bool checksumCorrect = ChecksumOf(body) == 0;
  const int64_t address = TakeNumber(body, length);
  // The last byte is the checksum and is left out of the data.
  if (command == Command::kDt1) return Dt1{model, address, body.first(body.size() - 1), checksumCorrect};
  return Rq1{model, address, TakeNumber(body, length), checksumCorrect};
}

Content FrameNonRealtime(Bytes body) {
  constexpr size_t kMaskLength = 3;
  if (TakePrefix(body, {0x09})) {
    // The range test makes the cast valid, as GmSystem has exactly the values 1 to 3.
    if (body.size() == 1 && body[0] >= 1 && body[0] <= 3) return static_cast<GmSystem>(body[0]);
  } else if (TakePrefix(body, {0x06, 0x01})) {
    if (body.empty()) return IdentityRequest{};
  } else if (TakePrefix(body, {0x08, 0x08}) && body.size() > kMaskLength) {
    // Three bytes give 21 bits, of which the low 16 are kept. 03 00 00 sets bits 14 and 15, the
    // last two channels.
    const auto channels = static_cast<uint16_t>(TakeNumber(body, kMaskLength));
    return ScaleTuning{channels, body};
  }
  return Unhandled::kUnknownNonRealtime;
}

Content FrameRealtime(Bytes body) {
  using enum ChannelSettings::Kind;
  // The slot path, the parameter numbers and the values are all of length one.
  if (TakePrefix(body, {0x04, 0x05, 0x01, 0x01, 0x01, 0x01})) {
    // The longer prefix is tried first. The shorter one below would also match these messages and
    // then reject them for their kind, 5.
    if (body.size() >= 2 && (body[0] == 1 || body[0] == 2)) {
      return GlobalParameters{static_cast<GlobalParameters::Effect>(body[0]), body.subspan(1)};
    }
  } else if (TakePrefix(body, {0x04})) {
    if (body.size() == 3 && (body[0] == 1 || body[0] == 3 || body[0] == 4)) {
      return MasterControl{static_cast<MasterControl::Kind>(body[0]), body[1], body[2]};
    }
  } else if (TakePrefix(body, {0x09, 0x01})) {
    // At least one byte must follow the channel. Whether the pairs are complete is not checked
    // here.
    if (body.size() >= 2) return ChannelSettings{kPressureDestination, body[0], 0, body.subspan(1)};
  } else if (TakePrefix(body, {0x09, 0x03})) {
    if (body.size() >= 3) return ChannelSettings{kControllerDestination, body[0], body[1], body.subspan(2)};
  } else if (TakePrefix(body, {0x0A, 0x01})) {
    if (body.size() >= 3) return ChannelSettings{kKeyBasedControl, body[0], body[1], body.subspan(2)};
  }
  return Unhandled::kUnknownRealtime;
}

}  // namespace

Framed Frame(Bytes message) {
  // The length test comes first because front() and back() need a non-empty span.
  if (message.size() < 2 || message.size() > SysExRecord::kCapacity || message.front() != status::kSysExStart ||
      message.back() != status::kSysExEnd) {
    return {0, Unhandled::kMalformed};
  }
  Bytes body = message.subspan(1, message.size() - 2);
  if (std::ranges::any_of(body, IsStatusByte)) return {0, Unhandled::kMalformed};

  const uint8_t family = body.empty() ? 0 : body[0];
  const uint8_t deviceId = body.size() < 2 ? 0 : body[1];
  // The minimum keeps subspan within a body that is shorter than two bytes.
  body = body.subspan(std::min<size_t>(body.size(), 2));
  switch (family) {
    case kMakerId: return {deviceId, FrameMakerMessage(body)};
    case kUniversalNonRealtime: return {deviceId, FrameNonRealtime(body)};
    case kUniversalRealtime: return {deviceId, FrameRealtime(body)};
    default: return {0, Unhandled::kOtherManufacturer};
  }
}

SysExRecord BuildDt1(int model, uint8_t deviceId, int64_t address, Bytes data) {
  SysExRecord record;
  for (const uint8_t byte : {status::kSysExStart, kMakerId, deviceId}) record.Append(byte);
  // Writes one zero byte for each 100h in the ID: 16Bh becomes 00 6B, while 42h gets no zero. The
  // cast below keeps the low byte.
  for (int id = model; id > kIdExtension; id -= kIdExtension) record.Append(0);
  record.Append(static_cast<uint8_t>(model));
  record.Append(static_cast<uint8_t>(Command::kDt1));

  // The checksum covers the address and the data, not the header before them.
  const size_t summedFrom = record.count;
  // The highest group goes first, the reverse of TakeNumber: address 130 in four bytes is 00 00 01
  // 02.
  for (int group = AddressLengthOf(model) - 1; group >= 0; --group) record.Append(address >> 7 * group & 0x7F);
  for (const uint8_t byte : data) record.Append(byte);
  record.Append(ChecksumOf(record.bytes().subspan(summedFrom)));
  record.Append(status::kSysExEnd);
  return record;
}

}  // namespace qvl::sysex
