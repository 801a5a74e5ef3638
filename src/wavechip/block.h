#pragma once

#include <array>

namespace qvl::chip {

inline constexpr int kBlockSize = 32;
inline constexpr int kVoiceCount = 128;
inline constexpr int kSendCount = 6;
inline constexpr int kBusCount = 12;

using Block = std::array<double, kBlockSize>;

// The blocks that the voices add into, by bus code. Their owner clears them.
using VoiceBuses = std::array<double*, kBusCount>;

}  // namespace qvl::chip
