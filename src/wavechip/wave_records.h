// The format of a wave image and its records. The wave tool writes with these functions and the engine reads with them.
//
// An image is 32 segments of 1 MiB. The first 8000h bytes of a segment hold the exponents of its samples, and in
// segment 0 the first 400h of those, which would belong to the exponents themselves, hold the header and directory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qvl::chip {

using Bytes = std::span<const uint8_t>;

inline constexpr uint32_t kImageSize = 1 << 25;
inline constexpr uint32_t kSegmentSize = 1 << 20;
inline constexpr uint32_t kExponentAreaSize = 0x8000;

inline constexpr uint16_t kInternalImageId = 1;
inline constexpr uint16_t kExpansionImageId = 10;
inline constexpr int kInternalMultisampleCount = 1083;
inline constexpr int kInternalSampleCount = 3111;

// Offsets within an image. Numbers are big-endian.
namespace image_header {
inline constexpr size_t kMaker = 0, kIdentification = 12, kName = 16, kVersion = 58, kId = 64, kEntryCount = 66;
inline constexpr size_t kNameSize = 16, kVersionSize = 5;
inline constexpr std::string_view kMakerText = "Morvel", kIdentificationText = "WAVE";

// A directory entry is the table's kind and its offset in the image, 4 bytes each.
inline constexpr size_t kDirectory = 128, kEntrySize = 16;
}  // namespace image_header

// Offsets within a table. The last two fields exist only in tables of patches and rhythm sets.
namespace table_header {
inline constexpr size_t kCount = 0, kDataOffset = 4, kRecordSize = 8, kSize = 12, kFirstBank = 12, kAreaSize = 16;
}

// Type in the high half, subtype in the low. Expansions with an ID below 10 have the early kinds.
enum class TableKind : uint32_t {
  kSamples = 0x0001'0004,
  kMultisamples = 0x0002'0003,  // Pairs of offset, from the table's header, and length.
  kEarlyPatches = 0x0004'0006,
  kPatches = 0x0004'0009,
  kEarlyRhythmSets = 0x0005'0005,
  kRhythmSets = 0x0005'0008,
};

// Bytes beyond the end read as 0.
uint32_t ReadBigEndian(Bytes bytes, size_t offset, int size);
void WriteBigEndian(std::span<uint8_t> bytes, size_t offset, int size, uint32_t value);

struct SampleRecord {
  static constexpr size_t kSize = 24;
  static constexpr uint16_t kNoDetune = 1024;
  enum Flag : uint8_t { kReverse = 1 << 5, kOneShot = 1 << 6, kAlternating = 1 << 7 };

  uint8_t level = 127;
  uint8_t flags = 0;
  uint8_t rootKey = 60;
  uint16_t rate = 441;               // In 100 Hz.
  uint16_t pitchOffset = kNoDetune;  // In thousandths of a semitone.
  uint16_t fineTune = kNoDetune;     // Likewise, but only within the loop.
  uint16_t divisor = 0;              // The tempo at which a synced sample plays at its own rate.
  uint32_t start = 0;                // The three addresses count from the image's start.
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;  // The last sample of the loop.

  static SampleRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
};

// A named split of the keyboard over samples.
struct Multisample {
  static constexpr size_t kNameSize = 12, kHeaderSize = 16, kZoneSize = 4, kMaxZones = 128;
  enum SyncKind : uint8_t { kNotSynced = 0, kSyncedOneZone = 1, kSyncedByKey = 2 };

  struct Zone {
    uint8_t topKey;
    uint16_t sample;  // From 0, though sample records are numbered from 1.
  };

  std::array<char, kNameSize> name{};  // Padded with blanks.
  uint8_t syncKind = kNotSynced;
  uint16_t tempo = 0;  // In hundredths of a beat per minute.
  size_t zoneCount = 0;
  std::array<Zone, kMaxZones> zones{};

  // The number of the sample record that plays a key: that of the first zone to reach it, else of the last zone.
  int SampleNumberForKey(int key) const;

  static Multisample Decode(Bytes bytes);
  size_t EncodedSize() const { return kHeaderSize + kZoneSize * zoneCount; }
  void Encode(std::span<uint8_t> out) const;
};

}  // namespace qvl::chip
