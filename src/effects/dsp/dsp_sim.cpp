/*
 * Keeps a program's coefficient and address words in fixed storage. Blocks bind words while they
 * are built and hold on to the returned references, so a later driver write reaches them without a
 * call. Binding also marks a word as owned, and driver writes to other words change no value.
 */
#include "effects/dsp/dsp_sim.h"

#include "effects/dsp/coef_groups.h"

namespace qvl::fx {
namespace {

constexpr double kZero = 0;

}  // namespace

// Moving the base by the region's offset lets the program go on counting in local delay addresses.
TrqDspSim::TrqDspSim(const ProgramSite& site)
    : delay_(site.memory.delay()),
      noise_(site.memory.noise()),
      base_(site.memory.base() + site.block.region.ToGlobal(0)) {}

void TrqDspSim::Declare(std::span<const CoefDefault> coefs) {
  for (const CoefDefault& word : coefs) BindCoef(word.index, word.value);
}

void TrqDspSim::DeclareAddresses(std::span<const AddressDefault> addresses) {
  for (const AddressDefault& word : addresses) BindAddress(word.index, word.address);
}

const double& TrqDspSim::BindCoef(int index, double value) {
  if (index == kNoCoef) return kZero;
  hasCoef_.set(index);
  return coefs_[index] = value;
}

const int& TrqDspSim::BindAddress(int index, int address) {
  ++addressWrites_;
  hasAddress_.set(index);
  return addresses_[index] = address;
}

// A plain store gets a reference to 0, so blocks can add their noise without a branch.
const double& TrqDspSim::BindNoise(Store store) const { return store == Store::kNoisy ? noise_ : kZero; }

void TrqDspSim::SetCoef(int index, int word) {
  if (HasCoef(index)) coefs_[index] = Q15(static_cast<int16_t>(word));
}

void TrqDspSim::SetCoefShift(int index, int word, int shiftCode) {
  // Codes 1, 2 and 4 multiply by 2, 4 and 16, and other codes by 1: word 16384 with code 2 gives
  // about 2.
  const int factor = shiftCode == 1 || shiftCode == 2 || shiftCode == 4 ? 1 << shiftCode : 1;
  if (HasCoef(index)) coefs_[index] = static_cast<int16_t>(word) / 32767.0 * factor;
}

void TrqDspSim::SetAddress(int index, int address) {
  constexpr int kRing = DspMemory::kDelayWords;
  // Counted even if the word is not owned, so a new count does not prove that an address changed.
  ++addressWrites_;
  if (HasAddress(index)) addresses_[index] = address <= kRing ? address : address % kRing;
}

}  // namespace qvl::fx
