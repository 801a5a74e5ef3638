// The live controller state of one MIDI channel. The parameter task writes it and the voices read it, both under the
// domain lock.
#pragma once

#include <array>
#include <cstdint>

namespace qvl {

namespace cc {
constexpr int kBankMsb = 0;
constexpr int kModulation = 1;
constexpr int kBreath = 2;
constexpr int kFoot = 4;
constexpr int kPortamentoTime = 5;
constexpr int kDataEntryMsb = 6;
constexpr int kVolume = 7;
constexpr int kPan = 10;
constexpr int kExpression = 11;
constexpr int kBankLsb = 32;
constexpr int kDataEntryLsb = 38;
constexpr int kHold = 64;
constexpr int kPortamento = 65;
constexpr int kSostenuto = 66;
constexpr int kSoft = 67;
constexpr int kLegato = 68;
constexpr int kHold2 = 69;
constexpr int kResonance = 71;
constexpr int kRelease = 72;
constexpr int kAttack = 73;
constexpr int kCutoff = 74;
constexpr int kDecay = 75;
constexpr int kVibratoRate = 76;
constexpr int kVibratoDepth = 77;
constexpr int kVibratoDelay = 78;
constexpr int kTone1Level = 80;
constexpr int kTone4Level = 83;
constexpr int kPortamentoControl = 84;
constexpr int kReverbSend = 91;
constexpr int kChorusSend = 93;
constexpr int kNrpnLsb = 98;
constexpr int kNrpnMsb = 99;
constexpr int kRpnLsb = 100;
constexpr int kRpnMsb = 101;
constexpr int kAllSoundOff = 120;
constexpr int kResetAllControllers = 121;
constexpr int kAllNotesOff = 123;
constexpr int kOmniOff = 124;
constexpr int kOmniOn = 125;
constexpr int kMonoOn = 126;
constexpr int kPolyOn = 127;
}  // namespace cc

// A default-constructed state is the neutral one.
struct TimbreState {
  // The middle of the 14-bit range 0 to 16383, which means no bend.
  static constexpr uint16_t kBendCentre = 8192;
  // Controllers 0 to 95 have a slot. The parameter-number controllers 98 to 101 and the mode
  // messages from 120 up lie above it, so StoreController leaves the state unchanged for them.
  static constexpr int kStoredControllers = 96;

  // Runs after the member initialisers have zeroed the array. controllers[kExpression] therefore
  // stays 0 although the field `expression` starts at 127.
  constexpr TimbreState() {
    controllers[cc::kVolume] = 100;
    controllers[cc::kPan] = 64;
    controllers[cc::kReverbSend] = 127;
    controllers[cc::kChorusSend] = 127;
  }

  // What the "reset all controllers" message resets.
  void ResetControllers() {
    // Volume, pan, the sends and the portamento controllers are not listed and keep their values.
    // Expression gets 0 in the array and 127 in its own field, the same pair as in a fresh state.
    for (const int controller :
         {cc::kModulation, cc::kBreath, cc::kFoot, cc::kExpression, cc::kHold, cc::kSostenuto, cc::kSoft, cc::kHold2}) {
      controllers[controller] = 0;
    }
    expression = 127;
    bend = kBendCentre;
    channelPressure = 0;
    polyPressureMaximum = 0;
    polyPressure.fill(0);
  }

  // Expression is stored twice, in its field and in the array. The number must not be negative,
  // since just the upper bound is tested.
  void StoreController(int controller, uint8_t value) {
    if (controller == cc::kExpression) expression = value;
    if (controller < kStoredControllers) controllers[controller] = value;
  }

  uint8_t channel = 0;
  uint8_t expression = 127;
  uint16_t bend = kBendCentre;
  uint8_t channelPressure = 0;
  uint8_t polyPressureMaximum = 0;
  std::array<uint8_t, 128> polyPressure{};
  std::array<uint8_t, kStoredControllers> controllers{};
};

}  // namespace qvl
