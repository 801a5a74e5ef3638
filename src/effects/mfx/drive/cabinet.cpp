#include "effects/mfx/drive/cabinet.h"

#include "effects/dsp/coef_lists.h"

namespace qvl::fx::drive {

void CabinetPrm::WireCabinetAndOutput(int cabinetParam, const CabinetCoefs& cabinet, const PannedOutputCoefs& output) {
  dsp().LoadAddressWords({{kReflectionLineWord, kMfxRegion}});
  ControlPan(cabinetParam + 3, output.pan);  // First, so that it glides while the cabinet settles.
  Wire(cabinetParam, [this, cabinet](int value) { WriteCabinet(cabinet, value); });
  WireEq(cabinetParam + 1, output.eq);
  WireLevel(cabinetParam + 4, {output.level.left, output.level.right});
}

void CabinetPrm::WireCabinetSwitch(int param, const CabinetCoefs& cabinet) {
  Wire(param, [this, cabinet](int on) { dsp().WriteCoefSwitchPair(cabinet.on, cabinet.off, on != 0); });
}

// The filters ring when their words change, so the slot stays silent for a while.
void CabinetPrm::WriteCabinet(const CabinetCoefs& coefs, int cabinet) const {
  const auto [reflected, direct, send] = coefs.reflection;
  const CoefList<24> list = Joined(coefs.tilt, coefs.highPass, coefs.peak, coefs.lowPass, direct, reflected, send,
                                   kReflectionLineWord, kReflectionTapWord, coefs.level);
  const ScopedMute mute = Mute();
  dsp().WriteFixedCoefSetWithAddresses(list, cabinet);
  timing().WaitDspSettleMs(30);
}

}  // namespace qvl::fx::drive
