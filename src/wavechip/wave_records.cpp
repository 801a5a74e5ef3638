/*
 * Converts sample and multisample records between the bytes of an image and structs. The decoders
 * take numbers through ReadBigEndian, which yields 0 past the end, so a record cut short still
 * decodes. The encoders store them through WriteBigEndian, which does no bounds check, so the
 * output must be large enough beforehand. Flags and the sample rate have layouts of their own and
 * are translated in both directions.
 */
#include "wavechip/wave_records.h"

#include <algorithm>

namespace qvl::chip {
namespace {

constexpr int kTopKey = 127;

enum SampleField : size_t {
  kLevel = 0,
  kFlags = 1,
  kRootKey = 2,
  kRateLow = 4,
  kRateHigh = 5,
  kPitchOffset = 6,
  kFineTune = 8,
  kDivisor = 10,
  kStart = 12,
  kLoopStart = 16,
  kLoopEnd = 20,
};

enum MultisampleField : size_t { kSyncKind = 12, kTempo = 14, kZoneTopKey = 0, kZoneSample = 2 };

// An image keeps the three loop flags in bits 0 to 2; the driver wants them mirrored, in bits 7 to 5.
uint8_t FlagsFromImage(uint32_t stored) {
  // The low five bits also stay where they were, so 0Ah becomes 4Ah. Bits 5 to 7 of the stored
  // byte are dropped.
  return static_cast<uint8_t>((stored & 0x1F) | (stored & 4) << 3 | (stored & 2) << 5 | (stored & 1) << 7);
}
uint8_t FlagsToImage(uint8_t flags) {
  // Bits 0 to 2 are rebuilt from bits 7 to 5 and not from the copies left in the low bits: 4Ah
  // gives 0Ah again, and a change to a copy alone is lost.
  return static_cast<uint8_t>((flags & 0x18) | (flags >> 3 & 4) | (flags >> 5 & 2) | (flags >> 7 & 1));
}

}  // namespace

uint32_t ReadBigEndian(Bytes bytes, size_t offset, int size) {
  uint32_t value = 0;
  // A missing byte still shifts the value, so four bytes cut off after 12h 34h read as 12340000h.
  for (size_t at = offset; at < offset + size; ++at) value = value << 8 | (at < bytes.size() ? bytes[at] : 0);
  return value;
}

void WriteBigEndian(std::span<uint8_t> bytes, size_t offset, int size, uint32_t value) {
  // Fills from the last byte backwards; bits that do not fit in `size` bytes are dropped.
  for (int i = size - 1; i >= 0; --i, value >>= 8) bytes[offset + i] = static_cast<uint8_t>(value);
}

SampleRecord SampleRecord::Decode(Bytes bytes) {
  const auto byte = [bytes](size_t at) { return static_cast<uint8_t>(ReadBigEndian(bytes, at, 1)); };
  const auto word = [bytes](size_t at) { return static_cast<uint16_t>(ReadBigEndian(bytes, at, 2)); };
  return {.level = byte(kLevel),
          .flags = FlagsFromImage(byte(kFlags)),
          .rootKey = byte(kRootKey),
          .rate = static_cast<uint16_t>(byte(kRateHigh) << 8 | byte(kRateLow)),
          .pitchOffset = word(kPitchOffset),
          .fineTune = word(kFineTune),
          .divisor = word(kDivisor),
          .start = ReadBigEndian(bytes, kStart, 4),
          .loopStart = ReadBigEndian(bytes, kLoopStart, 4),
          .loopEnd = ReadBigEndian(bytes, kLoopEnd, 4)};
}

std::array<uint8_t, SampleRecord::kSize> SampleRecord::Encode() const {
  // Byte 3 belongs to no field and stays 0 from here.
  std::array<uint8_t, kSize> bytes{};
  bytes[kLevel] = level;
  bytes[kFlags] = FlagsToImage(flags);
  bytes[kRootKey] = rootKey;
  // Unlike the other numbers, the rate goes low byte first: 441, or 01B9h, is stored as B9h 01h.
  bytes[kRateLow] = static_cast<uint8_t>(rate);
  bytes[kRateHigh] = static_cast<uint8_t>(rate >> 8);
  WriteBigEndian(bytes, kPitchOffset, 2, pitchOffset);
  WriteBigEndian(bytes, kFineTune, 2, fineTune);
  WriteBigEndian(bytes, kDivisor, 2, divisor);
  WriteBigEndian(bytes, kStart, 4, start);
  WriteBigEndian(bytes, kLoopStart, 4, loopStart);
  WriteBigEndian(bytes, kLoopEnd, 4, loopEnd);
  return bytes;
}

int Multisample::SampleNumberForKey(int key) const {
  key = std::clamp(key, 0, kTopKey);
  // With top keys 59 and 127, key 60 passes the first zone and stops at the second. Without any
  // zones the zeroed first entry answers, which gives record 1.
  size_t zone = 0;
  while (zone + 1 < zoneCount && zones[zone].topKey < key) ++zone;
  return zones[zone].sample + 1;
}

Multisample Multisample::Decode(Bytes bytes) {
  Multisample result;
  std::copy_n(bytes.begin(), std::min(bytes.size(), kNameSize), result.name.begin());
  result.syncKind = static_cast<uint8_t>(ReadBigEndian(bytes, kSyncKind, 1));
  result.tempo = static_cast<uint16_t>(ReadBigEndian(bytes, kTempo, 2));
  for (size_t at = kHeaderSize; at + kZoneSize <= bytes.size() && result.zoneCount < kMaxZones; at += kZoneSize) {
    const Zone zone{bytes[at + kZoneTopKey], static_cast<uint16_t>(ReadBigEndian(bytes, at + kZoneSample, 2))};
    result.zones[result.zoneCount++] = zone;
    // Keys go no higher, so a zone after this one could not be reached, and what follows is not
    // read as zones.
    if (zone.topKey == kTopKey) break;
  }
  return result;
}

// `out` needs EncodedSize() bytes. Byte 13 and the second byte of each zone are not written and
// keep what the caller had there.
void Multisample::Encode(std::span<uint8_t> out) const {
  std::copy(name.begin(), name.end(), out.begin());
  out[kSyncKind] = syncKind;
  WriteBigEndian(out, kTempo, 2, tempo);
  for (size_t i = 0; i < zoneCount; ++i) {
    const size_t at = kHeaderSize + i * kZoneSize;
    out[at + kZoneTopKey] = zones[i].topKey;
    WriteBigEndian(out, at + kZoneSample, 2, zones[i].sample);
  }
}

}  // namespace qvl::chip
