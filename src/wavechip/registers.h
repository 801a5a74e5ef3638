// The fields of the chip's register words, for the driver that composes them and the chip that takes them apart.
#pragma once

#include <cstdint>

namespace qvl::chip {

// Shifting a value into a field is `kField(value)`; taking it out is `kField.Of(word)`.
struct Field {
  int shift;
  int width;

  constexpr uint32_t Mask() const { return (uint32_t{1} << width) - 1; }
  constexpr uint32_t operator()(uint32_t value) const { return (value & Mask()) << shift; }
  constexpr int Of(uint32_t word) const { return static_cast<int>((word >> shift) & Mask()); }
};

// Wave start and loop points. The loop points take only the position.
namespace wave_address {
inline constexpr Field kPosition{0, 20}, kSegment{20, 5}, kBank{25, 3};
}

namespace read_mode {
inline constexpr Field kOutputScale{0, 4};  // 3 dB a step; 10 is unity.
inline constexpr Field kEndRule{8, 2}, kLoopMode{10, 2}, kSampleKind{12, 2};
inline constexpr uint32_t kPitchLink = 1 << 5;          // Follow the pitch of the voice below...
inline constexpr uint32_t kLinkTwoBelow = 1 << 14;      // ...or of the one below that.
inline constexpr uint32_t kLoopRateFromStart = 1 << 6;  // Else the loop rate applies from the loop's end.
inline constexpr uint32_t kFractionalLoop = 1 << 7;

enum EndRule : int { kReportAtLoopStart = 2, kReportAtLoopEnd = 3 };
enum LoopMode : int { kOneShot = 0, kLoop = 1, kAlternate = 2 };
enum SampleKind : int { k16Bit = 0, k8BitWithExponent = 1 };  // The other two kinds are silent.
}  // namespace read_mode

inline constexpr uint32_t kDirectionReverse = 1 << 5;

namespace pitch_control {
inline constexpr Field kTarget{0, 18}, kRate{19, 4};  // The target is a 2.16 ratio.
inline constexpr uint32_t kReportEnd = 1 << 23, kNoRestart = 1 << 24;
}  // namespace pitch_control

// Envelopes 1 to 3 and the two assignable envelopes.
namespace env_control {
inline constexpr Field kTarget{0, 16}, kRate{16, 4};  // The target is Q15.
inline constexpr Field kDrivenSend{23, 3};            // Assignable envelopes only.
inline constexpr uint32_t kDecay = 1 << 20, kReportEnd = 1 << 21, kNoRestart = 1 << 22;
}  // namespace env_control

namespace structure_word {
inline constexpr Field kFilterMode{0, 4}, kPartnerFilterMode{4, 4}, kType{8, 4}, kLimitScale{12, 4};
}

namespace send_word {
inline constexpr Field kLevel{0, 16}, kBus{16, 6};  // The level is Q15. Bus codes from 12 up lead nowhere.
}

}  // namespace qvl::chip
