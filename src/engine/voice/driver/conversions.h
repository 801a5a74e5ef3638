// From the units of voice control to the numbers that the chip takes. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>

#include "engine/voice/frame.h"

namespace qvl::voice {

uint32_t PitchToRatio(int pitch);

// The pitch by which a sample's rate, in 100 Hz, differs from the engine's.
int SampleRateToPitch(int rate);

// The chip's segment that is nearest to a ramp time. Anything above one tick gets the slowest.
int RateToRateCode(int milliseconds);

int CutoffToCoefficient(int cutoff);

// Square laws with unity at 100 and at 127.
constexpr int LevelCurveA(int index) { return kUnity * index * index / (100 * 100); }
constexpr int LevelCurveB(int index) { return kUnity * index * index / (kMaxData * kMaxData); }

// The chip's way of combining two tones, for a structure parameter; 0 leaves them apart.
int StructureTypeToRouting(int type);

struct FilterCoefficients {
  int cutoff = 0;
  int damping = 0;
};

int ChipFilterMode(FilterType type);
FilterCoefficients ComputeFilter(FilterType type, int envelope, const ToneRecord& tone);

// The channel of a stereo wave that a chip voice plays.
enum class Side { kCentre, kLeft, kRight };

// Left, right, reverb and chorus.
using SendLevels = std::array<int, 4>;

SendLevels ComputePanAndSends(int output, Side side, const VoiceFrame& frame);

// The codes of the buses that those four levels lead to.
std::array<int, 4> SendDestinations(int output);

}  // namespace qvl::voice
