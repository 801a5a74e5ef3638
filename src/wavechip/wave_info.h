#pragma once

#include <optional>

#include "wavechip/wave_records.h"

namespace qvl::chip {

// What one wave image holds: its samples and multisamples and, in an expansion, patches and rhythm sets. Records are
// numbered from 1. It reads the image in place, never outside it, and does not change once made; any thread may ask.
class CPrmWaveInfo {
 public:
  struct Table {
    Bytes bytes;  // From the table's header to the end of the image.
    int count = 0;
    uint32_t dataOffset = 0;
    uint32_t recordSize = 0;
    int firstBank = 0;      // MSB x 128 + LSB; patches and rhythm sets only.
    uint32_t areaSize = 0;  // Rhythm sets only.

    // Empty when there is no such record.
    Bytes Record(int number) const;
  };

  // Without an image, or with one that is not identified as ours, it has ID 0 and no tables.
  CPrmWaveInfo() = default;
  CPrmWaveInfo(Bytes image, int bank);

  // The bank's first address in MiB: the bits that the driver adds to a sample's addresses.
  uint8_t BankBase() const { return bankBase_; }
  uint16_t ExpansionId() const { return id_; }
  std::string_view Name() const { return name_; }
  std::string_view Version() const { return version_; }

  int MultisampleCount() const { return multisamples_.count; }
  std::optional<SampleRecord> ReadSampleRecord(int number) const;
  std::optional<Multisample> ReadMultisample(int number) const;

  // The tables that sound selects are resolved in, of the kind that goes with the expansion's ID.
  const Table& Patches() const { return id_ < kExpansionImageId ? earlyPatches_ : patches_; }
  const Table& RhythmSets() const { return id_ < kExpansionImageId ? earlyRhythmSets_ : rhythmSets_; }

  // Stored patches and rhythm sets, and the area of rhythm tones from an offset on. Empty when there is nothing.
  Bytes ReadRecord(int number) const { return patches_.Record(number); }
  Bytes ReadRhythmRecord(int number) const { return rhythmSets_.Record(number); }
  Bytes ReadRhythmArea(uint32_t offset) const;

 private:
  Table* TableOf(TableKind kind);

  uint8_t bankBase_ = 0;
  uint16_t id_ = 0;
  std::string_view name_, version_;
  Table samples_, multisamples_, earlyPatches_, patches_, earlyRhythmSets_, rhythmSets_;
};

}  // namespace qvl::chip
