#include "effects/mfx/drive/amplifier_models.h"

namespace qvl::fx::drive {
namespace {

// A deep dip between a bass below 55 Hz and a treble above 3.5 kHz.
constexpr ToneStackModel kCleanStack = {
    {128, 128, 32512}, {14, -14, 127}, {1, 0, 0}, {26, 26, 76}, {102, -102, 76}, 14, 96, 96, 96};
// A fuller bass, and a treble from 2 kHz on.
constexpr ToneStackModel kWarmStack = {
    {128, 128, 32512}, {16, -16, 126}, {2, 0, 0}, {16, 16, 96}, {112, -112, 96}, 16, 112, 104, 64};
// A shallow dip, and a treble from 1.1 kHz on.
constexpr ToneStackModel kCrunchStack = {
    {256, 256, 32256}, {32, -32, 126}, {6, 0, 0}, {9, 9, 110}, {119, -119, 110}, 32, 64, 112, 72};
// Loud at both ends, to scoop a sound that is already clipped.
constexpr ToneStackModel kHeavyStack = {
    {324, 324, 32120}, {22, -22, 125}, {2, 0, 0}, {13, 13, 102}, {115, -115, 102}, 22, 112, 96, 104};

// The tone stack shapes what the drive is fed. `drive` is the gain into it, and `level` the gain out of it.
constexpr Routing StackFirst(int drive, int level) {
  return {.inputToTone = 64, .toneToPresence = 32, .presenceToDrive = drive, .drivenToPower = level};
}

// The tone stack shapes the clipped sound. The drive gets the input without the stack's loss.
constexpr Routing DriveFirst(int drive, int level) {
  return {.drivenToTone = 127, .toneToPresence = 64, .inputToDrive = drive, .presenceToPower = level};
}

// The bright path fades away as the volume opens, as a capacitor across the control would.
constexpr ControlCurve kComboBright = {{0, 17, 33, 10, 0}};
constexpr ControlCurve kCrunchBright = {{0, 27, 68, 67, 0}};
constexpr ControlCurve kLeadBright = {{0, 3, 0, 0, 0}};
constexpr ControlCurve kFullBlend = {{0, 127, 127, 127, 127}};

constexpr Bytes<3> kAbove110Hz = {127, -127, 126};
constexpr Bytes<3> kAbove330Hz = {125, -125, 122};
constexpr Bytes<3> kAbove700Hz = {122, -122, 116};
constexpr Bytes<3> kBelow2kHz = {16, 16, 96};
constexpr Bytes<3> kBelow4kHz = {29, 29, 70};
constexpr Bytes<3> kBelow7kHz = {45, 45, 38};
constexpr Bytes<3> kLowsHalved = {122, -116, 116};  // Below 700 Hz.
constexpr Bytes<4> kPeakAt3kHz = {11, 11, 100, -94};

// A milder presence for the models that have it behind the drive, where nothing clips it.
constexpr Bytes<3> kLatePresence = {10, -10, 60};

constexpr Words<5> kThumpAt110Hz = {16446, -32604, 32324, 32604, -32449};  // 5 dB
constexpr Words<5> kHornAt900Hz = {16956, -30559, 27712, 30559, -28855};   // 4 dB

constexpr Table<14, AmplifierModel> kModels = {{{
    // Bright Clean
    {.toneStack = kCleanStack,
     .routing = StackFirst(2, 64),
     .bright = Bright::kSwitched,
     .brightDrive = &kComboBright,
     .firstPower = {127, -126, 125},
     .secondPower = {97, -73, 111}},
    // Warm Clean
    {.firstInput = {59, 59, 9},
     .toneStack = kWarmStack,
     .routing = StackFirst(2, 51),
     .bright = Bright::kSwitched,
     .brightDrive = &kComboBright},
    // Chime. Its presence control takes body away.
    {.firstInput = kAbove110Hz,
     .thirdInput = kPeakAt3kHz,
     .toneStack = kCrunchStack,
     .routing = StackFirst(2, 64),
     .presenceFilter = {1, 1, 112},
     .presenceInverted = true,
     .bright = Bright::kSwitched,
     .brightDrive = &kComboBright,
     .softWeight = 50,
     .hardWeight = 20,
     .firstPower = kAbove110Hz},
    // Smooth Lead
    {.firstInput = kLowsHalved,
     .secondInput = kBelow4kHz,
     .toneStack = kWarmStack,
     .routing = StackFirst(12, 56),
     .bright = Bright::kSwitched,
     .brightDrive = &kComboBright,
     .softWeight = 60,
     .hardWeight = 0,
     .secondPower = kBelow4kHz,
     .powerBiquad = kHornAt900Hz},
    // Bright Crunch
    {.firstInput = kAbove330Hz,
     .toneStack = kCrunchStack,
     .routing = DriveFirst(1, 88),
     .presenceFilter = kLatePresence,
     .bright = Bright::kAlways,
     .brightDrive = &kCrunchBright,
     .firstPower = kAbove110Hz,
     .secondPower = kBelow7kHz},
    // Dark Crunch
    {.firstInput = {8, 8, 96},
     .toneStack = kCrunchStack,
     .routing = DriveFirst(1, 80),
     .presenceFilter = kLatePresence,
     .softWeight = 45,
     .hardWeight = 30,
     .secondPower = kBelow2kHz},
    // Full Crunch
    {.firstInput = kLowsHalved,
     .toneStack = kCrunchStack,
     .routing = DriveFirst(1, 58),
     .presenceFilter = kLatePresence,
     .secondPower = kBelow7kHz,
     .powerBiquad = kThumpAt110Hz},
    // Hot Lead
    {.firstInput = kAbove700Hz,
     .secondInput = kBelow7kHz,
     .toneStack = kCrunchStack,
     .routing = DriveFirst(4, 74),
     .presenceFilter = kLatePresence,
     .bright = Bright::kAlways,
     .brightDrive = &kLeadBright,
     .secondPower = kBelow4kHz,
     .powerBiquad = kHornAt900Hz},
    // High Gain
    {.firstInput = kAbove330Hz,
     .secondInput = kBelow4kHz,
     .toneStack = kWarmStack,
     .routing = DriveFirst(8, 112),
     .presenceFilter = kLatePresence,
     .bright = Bright::kAlways,
     .brightDrive = &kLeadBright,
     .softWeight = 20,
     .hardWeight = 80,
     .secondPower = kBelow7kHz},
    // Heavy Lead
    {.firstInput = kAbove700Hz,
     .thirdInput = kPeakAt3kHz,
     .toneStack = kHeavyStack,
     .routing = DriveFirst(14, 68),
     .presenceFilter = kLatePresence,
     .bright = Bright::kAlways,
     .brightDrive = &kLeadBright,
     .softWeight = 15,
     .hardWeight = 90,
     .secondPower = kBelow4kHz,
     .powerBiquad = kThumpAt110Hz},
    // Blend Drive
    {.firstInput = kLowsHalved,
     .toneStack = kCrunchStack,
     .routing = StackFirst(4, 60),
     .cleanBlend = &kFullBlend,
     .softWeight = 40,
     .hardWeight = 0,
     .secondPower = kBelow7kHz},
    // Mid Drive
    {.firstInput = kAbove700Hz,
     .secondInput = kBelow2kHz,
     .toneStack = kWarmStack,
     .routing = DriveFirst(2, 127),
     .presenceFilter = kLatePresence,
     .softWeight = 60,
     .hardWeight = 0,
     .firstPower = kAbove110Hz,
     .secondPower = kBelow2kHz,
     .powerBiquad = kHornAt900Hz},
    // Scooped
    {.firstInput = kAbove330Hz,
     .secondInput = kLowsHalved,
     .toneStack = kHeavyStack,
     .routing = DriveFirst(24, 60),
     .presenceFilter = kLatePresence,
     .brightDrive = &kLeadBright,
     .softWeight = 10,
     .hardWeight = 100,
     .powerBiquad = kThumpAt110Hz},
    // Fuzz
    {.firstInput = kBelow2kHz,
     .toneStack = kCleanStack,
     .routing = DriveFirst(64, 92),
     .presenceFilter = kLatePresence,
     .softWeight = 0,
     .hardWeight = 120},
}}};

}  // namespace

int ControlCurve::At(int value) const {
  const int percent = std::clamp(value, 0, 127) * 100 / 127;
  const int quarter = std::min(percent / 25, 3);
  return Round(std::lerp(points[quarter], points[quarter + 1], (percent - 25 * quarter) / 25.0));
}

const AmplifierModel& GetAmplifierModel(int model) { return kModels[model]; }

}  // namespace qvl::fx::drive
