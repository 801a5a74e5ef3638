// The fourteen amplifiers, from clean to heavy. Constant data; any thread may use it.
#pragma once

#include "effects/writers/curves.h"

namespace qvl::fx::drive {

// Bytes count in 128ths.
template <size_t N>
using Bytes = std::array<int, N>;

// A control's values at 0, 25, 50, 75 and 100 % of its travel, with straight lines between them.
struct ControlCurve {
  std::array<int, 5> points;

  // `value` runs from 0 to 127.
  int At(int value) const;
};

// Sections are {b0, b1, a1}.
struct ToneStackModel {
  Words<3> bass;
  Bytes<3> middle, scoop, body, treble;
  int flatWeight, bassWeight, bodyWeight, trebleWeight;
};

// The weights of the mixers. Into the drive 8 is unity, from the tone stack into the presence 32, and otherwise 64.
struct Routing {
  int inputToTone = 0, drivenToTone = 0;
  int toneToPresence = 0;
  int presenceToDrive = 0, inputToDrive = 0;
  int drivenToPower = 0, presenceToPower = 0;
};

enum class Bright { kSwitched, kAlways, kNever };

struct AmplifierModel {
  Bytes<3> firstInput = {127, 0, 0};
  Bytes<3> secondInput = {127, 0, 0};
  Bytes<4> thirdInput = {127, 0, 0, 0};  // {b0, b1, a1 / 2, a2}
  ToneStackModel toneStack;
  Routing routing;
  Bytes<3> presenceFilter = {26, -26, 28};
  bool presenceInverted = false;
  Bright bright = Bright::kNever;
  Bytes<3> brightFilter = {93, -93, 59};
  // The volume also opens the bright path, or else a clean path around the drive.
  const ControlCurve* brightDrive = nullptr;
  const ControlCurve* cleanBlend = nullptr;
  int softWeight = 30;  // It counts twice.
  int hardWeight = 60;
  Bytes<3> firstPower = {127, 0, 0};
  Bytes<3> secondPower = {127, 0, 0};
  Words<5> powerBiquad = {kHalfWord, 0, 0, 0, 0};  // {b0 / 2, b1 / 2, b2, a1 / 2, a2}
};

const AmplifierModel& GetAmplifierModel(int model);

}  // namespace qvl::fx::drive
