#pragma once

#include <string_view>
#include <vector>

#include "waves/encoder.h"

namespace qvl::waves {

// Lays samples and their tables out as a wave image. The tables take the last segment.
class ImageWriter {
 public:
  ImageWriter();

  // Returns the number by which zones refer to the sample. Throws std::runtime_error when the image is full.
  uint16_t AddSample(const EncodedSample& sample);
  void AddMultisample(const chip::Multisample& multisample) { multisamples_.push_back(multisample); }
  // Fills the table of samples up to `count` with copies of the first. Throws when there are more already.
  void PadSamples(size_t count);

  size_t BytesUsed() const;
  std::vector<uint8_t> Finish(std::string_view name, uint16_t id) &&;

 private:
  std::span<uint8_t> BeginTable(chip::TableKind kind, size_t offset, size_t count, size_t recordSize);

  std::vector<uint8_t> image_;
  std::vector<uint32_t> segmentEnds_;  // The first free position in each segment.
  std::vector<chip::SampleRecord> samples_;
  std::vector<chip::Multisample> multisamples_;
  uint32_t tableCount_ = 0;
};

}  // namespace qvl::waves
