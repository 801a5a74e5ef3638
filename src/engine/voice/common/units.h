// The counts and units that all of voice control shares.
//
//   pitch    thousandths of a semitone
//   gain     Q15, so kUnity is 1.0
//   ratio    16.16, so kUnitRatio is 1.0
//   time     milliseconds, or service ticks of kTickMs
#pragma once

#include <cstdint>

namespace qvl::voice {

inline constexpr int kVoiceCount = 128;
inline constexpr int kKeyCount = 128;
inline constexpr int kToneCount = 4;  // tones of a patch, and wave layers of a rhythm key

inline constexpr int kMiddleC = 60;
inline constexpr int kCentre = 64;    // the rest position of a 7-bit control that goes both ways
inline constexpr int kMaxData = 127;  // the largest 7-bit value
inline constexpr int kPedalDown = 64;

inline constexpr int kSemitone = 1000;
inline constexpr int kOctave = 12 * kSemitone;
inline constexpr int kUnity = 0x8000;
inline constexpr uint32_t kUnitRatio = 0x10000;
inline constexpr int kTickMs = 10;

// The full swing of an envelope level, an LFO or a controller.
inline constexpr int kFullLevel = 8192;

// Progress through a stage, a fade or a glide runs from 0 to this.
inline constexpr int kDone = 0xFFFF;

// (a * b) >> shift without the overflow.
constexpr int32_t MulShift(int64_t a, int64_t b, int shift) { return static_cast<int32_t>((a * b) >> shift); }

constexpr int32_t MulQ15(int64_t a, int64_t b) { return MulShift(a, b, 15); }

}  // namespace qvl::voice
