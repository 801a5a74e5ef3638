/*
 * Packs encoded samples into the segments of an image, then writes the header, the directory and
 * the two tables. Each sample goes whole into the first segment with room, its deltas at one
 * position and its exponents at a thirty-second of that position. Records and multisamples are
 * collected until Finish, which writes their tables into the last segment and gives the image
 * away.
 */
#include "waves/image_writer.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace qvl::waves {
namespace {

using namespace chip;

constexpr uint32_t kAlignment = 32;  // One exponent byte's worth; also the zero deltas between two samples.
constexpr size_t kSampleSegments = kImageSize / kSegmentSize - 1;
constexpr size_t kPairSize = 8;
constexpr std::string_view kVersionText = "1.000";

}  // namespace

// In each sample segment the exponent area comes first, then 32 zero deltas ahead of the first
// sample.
ImageWriter::ImageWriter() : image_(kImageSize), segmentEnds_(kSampleSegments, kExponentAreaSize + kAlignment) {}

uint16_t ImageWriter::AddSample(const EncodedSample& sample) {
  // Rounds up to 32 and adds 32 zeros: 100 deltas take 160 bytes.
  const auto room = static_cast<uint32_t>((sample.deltas.size() + 2 * kAlignment - 1) / kAlignment * kAlignment);
  const auto end = std::ranges::find_if(segmentEnds_, [room](uint32_t used) { return used + room <= kSegmentSize; });
  if (end == segmentEnds_.end()) throw std::runtime_error("the image is full");
  const uint32_t base = static_cast<uint32_t>(end - segmentEnds_.begin()) * kSegmentSize, position = *end;
  *end += room;

  std::ranges::copy(sample.deltas, image_.begin() + base + position);
  for (size_t i = 0; i < sample.exponents.size(); ++i) {
    // Two exponents share a byte, the even one in the low half, so each must stay below 16.
    image_[base + position / kAlignment + i / 2] |= sample.exponents[i] << (i % 2 * 4);
  }
  SampleRecord& record = samples_.emplace_back(sample.record);
  // The record's addresses counted from the first delta; now they count from the start of the
  // image.
  for (uint32_t* address : {&record.start, &record.loopStart, &record.loopEnd}) *address += base + position;
  return static_cast<uint16_t>(samples_.size() - 1);
}

void ImageWriter::PadSamples(size_t count) {
  if (samples_.size() > count) throw std::runtime_error("there are too many samples");
  // Needs at least one sample to copy.
  samples_.resize(count, SampleRecord(samples_.front()));
}

// Includes the exponent area and leading zeros of every sample segment, even an empty one.
size_t ImageWriter::BytesUsed() const { return std::accumulate(segmentEnds_.begin(), segmentEnds_.end(), size_t{0}); }

// Adds a directory entry and fills in the table's header. The span returned begins at the table,
// so offsets within it count from there.
std::span<uint8_t> ImageWriter::BeginTable(TableKind kind, size_t offset, size_t count, size_t recordSize) {
  const size_t entry = image_header::kDirectory + image_header::kEntrySize * tableCount_++;
  WriteBigEndian(image_, entry, 4, static_cast<uint32_t>(kind));
  WriteBigEndian(image_, entry + 4, 4, offset);
  WriteBigEndian(image_, image_header::kEntryCount, 2, tableCount_);

  const auto table = std::span(image_).subspan(offset);
  WriteBigEndian(table, table_header::kCount, 2, count);
  WriteBigEndian(table, table_header::kDataOffset, 4, table_header::kSize);
  WriteBigEndian(table, table_header::kRecordSize, 4, recordSize);
  return table;
}

std::vector<uint8_t> ImageWriter::Finish(std::string_view name, uint16_t id) && {
  using namespace image_header;
  std::ranges::copy(kMakerText, &image_[kMaker]);
  std::ranges::copy(kIdentificationText, &image_[kIdentification]);
  std::fill_n(&image_[kName], kNameSize, ' ');
  std::ranges::copy(name.substr(0, kNameSize), &image_[kName]);
  std::ranges::copy(kVersionText, &image_[kVersion]);
  WriteBigEndian(image_, kId, 2, id);

  const size_t tablesStart = kSampleSegments * kSegmentSize;
  auto table = BeginTable(TableKind::kSamples, tablesStart, samples_.size(), SampleRecord::kSize);
  size_t at = table_header::kSize;
  for (const SampleRecord& record : samples_) {
    std::ranges::copy(record.Encode(), &table[at]);
    at += SampleRecord::kSize;
  }

  table = BeginTable(TableKind::kMultisamples, tablesStart + at, multisamples_.size(), kPairSize);
  size_t pair = table_header::kSize;
  // All pairs of offset and size come first, then the multisamples they point to: with two, the
  // first lies 16 bytes after the header.
  at = pair + kPairSize * multisamples_.size();
  for (const Multisample& multisample : multisamples_) {
    WriteBigEndian(table, pair, 4, at);
    WriteBigEndian(table, pair + 4, 4, multisample.EncodedSize());
    multisample.Encode(table.subspan(at));
    pair += kPairSize;
    at += multisample.EncodedSize();
  }
  return std::move(image_);
}

}  // namespace qvl::waves
