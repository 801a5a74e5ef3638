// The smoothed parameter words and the coefficients of the mixing program.
// A switch word is doubled where it is used, so 0.5 is on; a level word is used as it stands.
#pragma once

#include "effects/dsp/block_layout.h"
#include "effects/dsp/coef_groups.h"

namespace qvl::fx::mix {

inline constexpr int kFirstWord = 896;
inline constexpr int kWordCount = 64;
inline constexpr int kUnconnected = 896;

// The switches that send a signal to the two output pairs.
struct OutputWords {
  int toA, toB;
};

// The insert's path, or that of a multi-effect slot.
struct PathWords {
  int on, bypass, level, chorusSend, reverbSend;
  OutputWords outputs;
};
constexpr PathWords PathAt(int first) {
  return {first, first + 1, first + 2, first + 3, first + 4, {first + 5, first + 6}};
}

inline constexpr PathWords kInsert = PathAt(897);
inline constexpr std::array<PathWords, kMfxSlotCount> kSlots = {PathAt(910), PathAt(917), PathAt(924)};

// kChain[from][to] feeds one multi-effect slot into another.
inline constexpr std::array<CoefList<kMfxSlotCount>, kMfxSlotCount> kChain = {
    {{kUnconnected, 904, 905}, {906, kUnconnected, 907}, {908, 909, kUnconnected}}};

inline constexpr int kChorusOn = 931;
inline constexpr int kChorusLevel = 932;
inline constexpr int kChorusToReverb = 933;
inline constexpr OutputWords kChorusOutputs = {934, 935};
inline constexpr int kReverbOn = 936;
inline constexpr int kReverbLevel = 937;
inline constexpr OutputWords kReverbOutputs = {938, 939};
inline constexpr int kMasteringOn = 940;
inline constexpr int kMasteringBypass = 941;
inline constexpr int kMasteringLevel = 942;
inline constexpr int kExternalLevel = 943;
inline constexpr int kMasterLevel = 944;
inline constexpr int kChorusSendToReverb = 945;  // The chorus program's own third output.

// Whether a multi-effect slot works on its voices or on the external path.
inline constexpr CoefList<kMfxSlotCount> kSlotTakesVoices = {946, 947, 948};
inline constexpr CoefList<kMfxSlotCount> kSlotTakesExternal = {949, 950, 951};
inline constexpr int kExternalSkipsSlots = 952;

// Coefficients.
inline constexpr CoefList<2> kExternalGain = {15, 16};
inline constexpr int kSendBusGain = 968;

struct OutputStageCoefs {
  int leftToLeft, rightToLeft, leftToRight, rightToRight, leftGain, rightGain;
};
inline constexpr OutputStageCoefs kOutputA = {1443, 1444, 1445, 1446, 1447, 1448};
inline constexpr OutputStageCoefs kOutputB = {1455, 1456, 1457, 1458, 1459, 1460};

}  // namespace qvl::fx::mix
