/*
 * Maps wave addresses onto the installed images and keeps a parsed description for each bank.
 * Reads and sums both go through Range, which splits an address into bank and offset and cuts the
 * range at the end of the bank's image. The checksum task uses the same path, one chunk for each
 * call of Run after Start.
 */
#include "wavechip/wave_memory.h"

#include <algorithm>
#include <numeric>

namespace qvl::chip {
namespace {

constexpr uint32_t kSumChunkSize = 2048;
constexpr int kSumChunkCount = kImageSize / kSumChunkSize;

}  // namespace

bool WaveRomSpace::InstallWaveRomImages(Bytes internal, Bytes expansion) {
  SetWaveBank(kInternalBank, internal);
  SetWaveBank(kFirstExpansionBank, expansion);
  // Reading the first multisample proves in one step that an image is present, identified and has
  // a usable multisample table.
  return info_[kInternalBank].ReadMultisample(1) && info_[kFirstExpansionBank].ReadMultisample(1);
}

void WaveRomSpace::SetWaveBank(int bank, Bytes image) {
  banks_[bank] = image.first(std::min<size_t>(image.size(), kImageSize));
  // The old description goes first; otherwise, putting the same expansion back into its own slot
  // would count as a duplicate.
  info_[bank] = {};
  const CPrmWaveInfo info(banks_[bank], bank);
  if (bank < kFirstExpansionBank || FindExpansionSlot(info.ExpansionId()) == 0) info_[bank] = info;
}

Bytes WaveRomSpace::Range(uint32_t address, size_t length) const {
  // Address 0x04000010 falls in bank 2 at offset 16.
  const uint32_t bank = address / kImageSize, offset = address % kImageSize;
  if (bank >= kBankCount || offset >= banks_[bank].size()) return {};
  return banks_[bank].subspan(offset, std::min(length, banks_[bank].size() - offset));
}

size_t WaveRomSpace::Read(std::span<uint8_t> destination, uint32_t address) const {
  const Bytes range = Range(address, destination.size());
  std::copy(range.begin(), range.end(), destination.begin());
  return range.size();
}

uint16_t WaveRomSpace::SumRomBytes(uint32_t address, uint32_t length) const {
  const Bytes range = Range(address, length);
  // Only the low 16 bits are kept, so the sums of separate chunks add up to the sum of the whole,
  // modulo 65536.
  return static_cast<uint16_t>(std::accumulate(range.begin(), range.end(), uint32_t{0}));
}

const CPrmWaveInfo* WaveRomSpace::GetExpansionWaveInfo(int slot) const {
  return slot >= 1 && slot <= kExpansionSlotCount ? &info_[kFirstExpansionBank + slot - 1] : nullptr;
}

int WaveRomSpace::FindExpansionSlot(int id) const {
  for (int slot = 1; id != 0 && slot <= kExpansionSlotCount; ++slot) {
    if (GetExpansionWaveInfo(slot)->ExpansionId() == id) return slot;
  }
  return 0;
}

void CTestWROMSum::Start(int romNumber) {
  romNumber_ = romNumber;
  remainingChunks_ = kSumChunkCount;
  sum_ = 0;
}

bool CTestWROMSum::Run() {
  if (remainingChunks_ <= 0) return false;
  const CPrmWaveInfo* rom = space_.GetWaveRomInfo(romNumber_);
  if (!rom) {
    remainingChunks_ = -1;
    return false;
  }
  // The chunk number is taken before the count goes down, so it runs from 0 to 16383. The last
  // chunk still returns true, and the call after it returns false. Chunks past the end of a short
  // image add nothing.
  const uint32_t chunk = kSumChunkCount - remainingChunks_--;
  sum_ += space_.SumRomBytes(rom->BankBase() * kSegmentSize + chunk * kSumChunkSize, kSumChunkSize);
  return true;
}

}  // namespace qvl::chip
