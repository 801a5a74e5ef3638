#include "effects/writers/driver.h"

#include "effects/system/effect_dsp.h"

namespace qvl::fx {

void CTRQDSPDrv::WriteCoef(int index, int word) { dsp_.RouteCoef(index, word); }

void CTRQDSPDrv::WriteCoefShifted(int index, int word, int shiftCode) { dsp_.RouteCoefShift(index, word, shiftCode); }

void CTRQDSPDrv::WriteParamWord(int index, int word) { dsp_.RouteParamWord(index, word); }

void CTRQDSPDrv::WriteDelayAddress(int index, int address) {
  WriteAddressWord(index, address);
  dsp_.RouteAddress(index, address);
}

void CTRQDSPDrv::WriteAddressWord(int index, int address) {
  image_[index] = address & static_cast<int>(DspMemory::kDelayMask);
}

}  // namespace qvl::fx
