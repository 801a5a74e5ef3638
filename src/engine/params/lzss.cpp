/*
 * Unpacks preset data byte by byte, so that output may stop in the middle of a match and resume
 * with the next call. The block's length header bounds the total, and each byte goes into the ring
 * before the next is fetched, which lets a match overlap its own output.
 */
#include "engine/params/lzss.h"

#include <algorithm>

namespace qvl {

LzssDecoder::LzssDecoder(std::span<const uint8_t> block) : stream_(block) {
  // Too short for a header: the remaining length stays 0 and reads produce nothing.
  if (block.size() < sizeof remaining_) return;
  for (size_t i = 0; i < sizeof remaining_; ++i) remaining_ = remaining_ << 8 | Take();
}

size_t LzssDecoder::LzssRead(std::span<uint8_t> out) {
  size_t produced = 0;
  for (; produced < out.size() && remaining_ > 0; --remaining_) {
    const std::optional<uint8_t> byte = NextByte();
    if (!byte) break;
    out[produced++] = ring_[write_++ % kRingSize] = *byte;
  }
  return produced;
}

// Nothing when the stream ends early.
std::optional<uint8_t> LzssDecoder::NextByte() {
  if (matchLeft_ == 0) {
    if (flags_ == 1) {
      if (stream_.empty()) return std::nullopt;
      // The marker reaches bit 0 after eight shifts, which asks for a new flag byte.
      flags_ = 0x100 | Take();
    }
    const bool literal = flags_ & 1;
    if (stream_.size() < (literal ? 1u : 2u)) return std::nullopt;
    flags_ >>= 1;
    const uint8_t first = Take();
    if (literal) return first;
    const uint8_t second = Take();
    // Bytes 0x12 and 0x34 give position 0x312 and length 7.
    matchPosition_ = first | (second & 0xF0) << 4;
    matchLeft_ = (second & 0x0F) + kShortestMatch;
  }
  --matchLeft_;
  return ring_[matchPosition_++ % kRingSize];
}

uint8_t LzssDecoder::Take() {
  const uint8_t byte = stream_.front();
  stream_ = stream_.subspan(1);
  return byte;
}

bool LzssReadBlock(std::span<uint8_t> out, std::span<const uint8_t> block) {
  return !out.empty() && LzssReadRecords(out, block, out.size(), out.size());
}

bool LzssReadRecords(std::span<uint8_t> out, std::span<const uint8_t> block, size_t stride, size_t length) {
  LzssDecoder decoder(block);
  for (; out.size() >= stride; out = out.subspan(stride)) {
    const size_t produced = decoder.LzssRead(out.first(std::min(length, stride)));
    if (produced == 0) return false;
    std::ranges::fill(out.subspan(produced, stride - produced), 0);
  }
  return true;
}

}  // namespace qvl
