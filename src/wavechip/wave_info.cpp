/*
 * Parses a wave image's header and directory once, in the constructor, and afterwards looks
 * records up in the tables found there. Names, tables and raw records are views into the image, so
 * it must outlive this object and whatever was handed out. Lookups go through Slice, which turns a
 * range that leaves the image into an empty one, and the readers pass that on as an empty result
 * or nullopt.
 */
#include "wavechip/wave_info.h"

#include <algorithm>

namespace qvl::chip {
namespace {

// The wanted range, or nothing when any of it lies outside.
Bytes Slice(Bytes bytes, uint64_t offset, uint64_t size) {
  // A range may end exactly at the last byte. The offsets and sizes that come from the image are
  // built from 32-bit fields, so their 64-bit sum cannot wrap past the check.
  return offset + size <= bytes.size() ? bytes.subspan(offset, size) : Bytes{};
}

std::string_view Text(Bytes bytes, size_t offset, size_t size) {
  const Bytes text = Slice(bytes, offset, size);
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

bool IsIdentified(Bytes image) {
  using namespace image_header;
  return Text(image, kMaker, kMakerText.size()) == kMakerText &&
         Text(image, kIdentification, kIdentificationText.size()) == kIdentificationText;
}

CPrmWaveInfo::Table ReadTableHeader(Bytes image, uint32_t offset) {
  using namespace table_header;
  // subspan must not be given an offset past the end. The table returned here has a count of 0, so
  // no record number is valid in it.
  if (offset >= image.size()) return {};
  const Bytes bytes = image.subspan(offset);
  CPrmWaveInfo::Table table{.bytes = bytes,
                            .count = static_cast<int>(ReadBigEndian(bytes, kCount, 2)),
                            .dataOffset = ReadBigEndian(bytes, kDataOffset, 4),
                            .recordSize = ReadBigEndian(bytes, kRecordSize, 4)};
  if (table.dataOffset < offset + kSize) {
    table.firstBank =
        static_cast<int>(ReadBigEndian(bytes, kFirstBank, 1) * 128 + ReadBigEndian(bytes, kFirstBank + 1, 1));
    table.areaSize = ReadBigEndian(bytes, kAreaSize, 4);
  }
  return table;
}

}  // namespace

Bytes CPrmWaveInfo::Table::Record(int number) const {
  if (number < 1 || number > count) return {};
  // With data at 32 and records of 16 bytes, record 3 starts at 32 + 16 x 2 = 64. The product is
  // widened to 64 bits first, so a large record size cannot wrap to a wrong place.
  return Slice(bytes, dataOffset + uint64_t{recordSize} * (number - 1), recordSize);
}

CPrmWaveInfo::CPrmWaveInfo(Bytes image, int bank)
    : bankBase_(static_cast<uint8_t>(bank * (kImageSize / kSegmentSize))) {
  using namespace image_header;
  if (!IsIdentified(image)) return;
  id_ = static_cast<uint16_t>(ReadBigEndian(image, kId, 2));
  name_ = Text(image, kName, kNameSize);
  version_ = Text(image, kVersion, kVersionSize);
  for (size_t i = 0, count = ReadBigEndian(image, kEntryCount, 2); i < count; ++i) {
    const size_t entry = kDirectory + i * kEntrySize;
    // Kinds that TableOf does not know give null and are skipped. If a kind appears twice, the
    // later entry replaces the earlier one.
    if (Table* table = TableOf(TableKind{ReadBigEndian(image, entry, 4)})) {
      *table = ReadTableHeader(image, ReadBigEndian(image, entry + 4, 4));
    }
  }
}

CPrmWaveInfo::Table* CPrmWaveInfo::TableOf(TableKind kind) {
  switch (kind) {
    case TableKind::kSamples: return &samples_;
    case TableKind::kMultisamples: return &multisamples_;
    case TableKind::kEarlyPatches: return &earlyPatches_;
    case TableKind::kPatches: return &patches_;
    case TableKind::kEarlyRhythmSets: return &earlyRhythmSets_;
    case TableKind::kRhythmSets: return &rhythmSets_;
  }
  return nullptr;
}

std::optional<SampleRecord> CPrmWaveInfo::ReadSampleRecord(int number) const {
  const Bytes record = samples_.Record(number);
  if (record.empty()) return std::nullopt;
  return SampleRecord::Decode(record);
}

std::optional<Multisample> CPrmWaveInfo::ReadMultisample(int number) const {
  constexpr uint32_t kLongest = Multisample::kHeaderSize + Multisample::kMaxZones * Multisample::kZoneSize;
  const Bytes pair = multisamples_.Record(number);
  if (pair.size() < 8) return std::nullopt;
  // The table's record is only a pair of offset and length, and the offset counts from the table's
  // header. The length is capped before slicing, so an overlong one still decodes if the capped
  // part fits in the image.
  const Bytes record =
      Slice(multisamples_.bytes, ReadBigEndian(pair, 0, 4), std::min(ReadBigEndian(pair, 4, 4), kLongest));
  // Decode is given at least the header and one zone.
  if (record.size() < Multisample::kHeaderSize + Multisample::kZoneSize) return std::nullopt;
  return Multisample::Decode(record);
}

Bytes CPrmWaveInfo::ReadRhythmArea(uint32_t offset) const {
  // This check also keeps the unsigned subtraction below from wrapping.
  if (offset >= rhythmSets_.areaSize) return {};
  return Slice(rhythmSets_.bytes, offset, rhythmSets_.areaSize - offset);
}

}  // namespace qvl::chip
