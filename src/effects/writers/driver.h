#pragma once

#include <array>

#include "effects/dsp/block_layout.h"

namespace qvl::fx {

class CInternalEfctDsp;

// The way into the effect DSP, by global index. For the effect task, under the domain lock.
class CWMDSPDrv {
 public:
  virtual ~CWMDSPDrv() = default;

  virtual void WriteCoef(int index, int word) = 0;
  virtual void WriteCoefShifted(int index, int word, int shiftCode) = 0;
  virtual void WriteParamWord(int index, int word) = 0;
  virtual void WriteDelayAddress(int index, int address) = 0;

  // Sets what ReadDelayAddress() returns, without telling the program.
  virtual void WriteAddressWord(int index, int address) = 0;
  virtual int ReadDelayAddress(int index) const = 0;
};

// Routes writes to the running programs, and keeps an image of the address words for the writers that read them back.
class CTRQDSPDrv : public CWMDSPDrv {
 public:
  explicit CTRQDSPDrv(CInternalEfctDsp& dsp) : dsp_(dsp) {}

  void WriteCoef(int index, int word) override;
  void WriteCoefShifted(int index, int word, int shiftCode) override;
  void WriteParamWord(int index, int word) override;
  void WriteDelayAddress(int index, int address) override;
  void WriteAddressWord(int index, int address) override;
  int ReadDelayAddress(int index) const override { return image_[index]; }

 private:
  CInternalEfctDsp& dsp_;
  std::array<int, kAddressCount> image_{};
};

}  // namespace qvl::fx
