/*
 * Decodes a wave of stored differences and resamples it to the pitch. Register words set the read
 * mode, direction and loop points; Start places the fetch and primes its history, and Read then
 * interpolates one block, pulling in new samples through Advance, ReadDelta and ApplyLoopRule. The
 * registers must be written before Start, because priming already uses them. Priming follows the
 * mode as written, while Read follows the last valid one.
 */
#include "wavechip/wave_generator.h"

#include <algorithm>
#include <cmath>

#include "wavechip/interpolation.h"

namespace qvl::chip {
namespace {

using enum CZqChipWGEPData::LoopState;
using namespace read_mode;

constexpr double kFullScale = 1 << 19;

// 10^(3 (i - 10) / 20), written out so that it does not depend on the target's pow().
constexpr double kOutputGains[] = {0.03162277660168379,
                                   0.0446683592150963,
                                   0.06309573444801933,
                                   0.08912509381337455,
                                   0.12589254117941673,
                                   0.1778279410038923,
                                   0.251188643150958,
                                   0.35481338923357547,
                                   0.5011872336272722,
                                   0.7079457843841379,
                                   1.0,
                                   1.4125375446227544,
                                   1.9952623149688795,
                                   2.8183829312644537,
                                   3.9810717055349722,
                                   5.623413251903491};

// Three fetches turn the cleared history into 0, s0, s1, s2, which puts the first sample at index
// 1 when output begins.
constexpr double kPrimingSamples = 3;

}  // namespace

void CZqChipWG::SetReadMode(uint32_t word) {
  outputScale = kOutputGains[kOutputScale.Of(word)] / kFullScale;
  loopRateFromStart = word & kLoopRateFromStart;
  endRule = kEndRule.Of(word);
  written.loopMode = kLoopMode.Of(word);
  written.sampleKind = kSampleKind.Of(word);
  fractionalLoop = word & kFractionalLoop;
  rateFactor = 1;
  fetch.forward = true;
  ended = false;
  SelectReadMode();
}

void CZqChipWG::SetDirection(uint32_t word) {
  written.reverse = word & kDirectionReverse;
  fetch.forward = !written.reverse;
  SelectReadMode();
}

namespace {

// A new position keeps the point's fraction only while fractional points are on.
double MovedLoopPoint(double point, uint32_t word, bool fractional) {
  const int32_t position = wave_address::kPosition.Of(word);
  // A point at 100.25 that is moved to 200 becomes 200.25, or plain 200 with fractional points
  // off.
  return fractional ? position + (point - std::floor(point)) : position;
}

double WithFraction(double point, int fraction) { return std::floor(point) + fraction / 256.0; }

}  // namespace

void CZqChipWG::SetLoopStart(uint32_t word) {
  loopPointA = MovedLoopPoint(loopPointA, word, fractionalLoop);
  fetch.loopStart = static_cast<int32_t>(loopPointA);
}

void CZqChipWG::SetLoopEnd(uint32_t word) {
  loopPointB = MovedLoopPoint(loopPointB, word, fractionalLoop);
  fetch.loopEnd = static_cast<int32_t>(loopPointB);
}

void CZqChipWG::SetLoopFraction(uint32_t word) {
  loopFractionWord = word;
  if (!fractionalLoop) return;
  // The word 0x8040 gives point A 128/256 = 0.5 and point B 64/256 = 0.25. The whole parts stay,
  // so the fetch's integer copies need no update.
  loopPointA = WithFraction(loopPointA, static_cast<int>((word >> 8) & 0xFF));
  loopPointB = WithFraction(loopPointB, static_cast<int>(word & 0xFF));
}

void CZqChipWG::SelectReadMode() {
  // An audible kind with a loop mode above kAlternate leaves the previous mode running. A silent
  // kind is accepted with any loop mode, so it can always mute the voice.
  if (written.loopMode <= kAlternate || !written.IsAudible()) mode = written;
}

void CZqChipWG::Start(Bytes bank, uint32_t word) {
  fetch.bank = bank;
  fetch.segmentBase = wave_address::kSegment.Of(word) * static_cast<int32_t>(kSegmentSize);
  // Advance steps before it reads, so a start at 100 begins from 99, or from 101 in reverse.
  fetch.address = wave_address::kPosition.Of(word) + (written.reverse ? 1 : -1);
  fetch.lost = false;
  fetch.fraction = 0;
  fetch.history.fill(0);
  fetch.states.fill(kBeforeLoop);
  if (!written.IsAudible()) return;

  // An alternating loop is primed by the rules of a forward start, whichever way it travels.
  ReadMode priming = written;
  if (priming.loopMode == kAlternate) priming.reverse = false;
  Advance(priming, kPrimingSamples);
}

void CZqChipWG::Read() {
  if (mode.IsAudible()) {
    // Clearing the oldest state makes EndBlock see a loop event of this kind only if a fetch
    // shifts the state in again during this block.
    if (mode.sampleKind == k8BitWithExponent && mode.loopMode != kOneShot) fetch.states[0] = kBeforeLoop;
    const auto& h = fetch.history;
    for (int i = 0; i < kBlockSize; ++i) {
      const auto& c = kInterpolation[static_cast<int>(fetch.fraction * kInterpolationRows)];
      out[i] = fetch.lost ? 0 : (c[1] * h[1] + c[0] * h[0] + c[2] * h[2] + c[3] * h[3]) * outputScale;
      // A one-shot stops fetching while its oldest state is kAtEnd. History and fraction then
      // freeze, so the output holds its level instead of dropping to zero.
      if (mode.loopMode != kOneShot || fetch.states[0] != kAtEnd) Advance(mode, pitch.out[i] * rateFactor);
    }
  } else {
    out.fill(0);
  }
  EndBlock();
}

void CZqChipWG::EndBlock() {
  const auto state = fetch.states[0];
  // The state is that of the oldest sample, so a loop event counts only once it has moved through
  // the history. The new rate takes effect from the next block; SetReadMode resets both it and
  // `ended`.
  if (state == (loopRateFromStart ? kInLoop : kAtEnd)) rateFactor = loopRate;
  if ((state == kInLoop && endRule == kReportAtLoopStart) || (state == kAtEnd && endRule == kReportAtLoopEnd)) {
    ended = true;
  }
}

void CZqChipWG::Advance(const ReadMode& how, double step) {
  // With a fraction of 0.25, a step of 2.5 fetches two samples and leaves 0.75. A negative step
  // counts as 0.
  for (fetch.fraction += std::max(step, 0.0); fetch.fraction >= 1; fetch.fraction -= 1) {
    // The newest entries stay, so a new sample builds on the last one and inherits its loop state.
    for (int i = 0; i < 3; ++i) {
      fetch.history[i] = fetch.history[i + 1];
      fetch.states[i] = fetch.states[i + 1];
    }
    const bool forward = how.loopMode == kAlternate ? fetch.forward : !how.reverse;
    // Unsigned arithmetic lets the address wrap at the ends of its range, where signed overflow
    // would be undefined.
    fetch.address = static_cast<int32_t>(static_cast<uint32_t>(fetch.address) + (forward ? 1U : ~0U));
    fetch.history[3] += ReadDelta(how.sampleKind);
    ApplyLoopRule(how);
  }
}

int32_t CZqChipWG::ReadDelta(int sampleKind) {
  const auto byte = [this](int64_t offset) -> uint8_t {
    // A negative offset becomes a huge unsigned one, so a single comparison covers both ends of
    // the bank.
    const auto at = static_cast<uint64_t>(fetch.segmentBase + offset);
    if (at < fetch.bank.size()) return fetch.bank[at];
    fetch.lost = true;
    return 0;
  };
  const int64_t address = fetch.address;
  if (sampleKind == k16Bit) return static_cast<int16_t>(byte(2 * address) | byte(2 * address + 1) << 8);
  // Each byte counted from the segment's start holds the exponents of 32 samples, 16 to a nibble,
  // low nibble first: address 50 takes the high nibble of byte 1. A stored 0xFE with exponent 3
  // then gives -2 x 8 = -16.
  const int exponent = byte(address >> 5) >> (address & 16 ? 4 : 0) & 15;
  return static_cast<int8_t>(byte(address)) * (1 << exponent);
}

void CZqChipWG::ApplyLoopRule(const ReadMode& how) {
  auto& newest = fetch.states[3];
  const int outward = how.reverse ? -1 : 1;
  const bool returning = how.loopMode == kAlternate && fetch.forward == how.reverse;

  // Each jump leaves the address one step short of the sample to be read next. A turn reads its sample twice.
  if (returning) {
    if (fetch.address != fetch.loopStart) return;
    if (how.reverse) newest = kAtEnd;
    fetch.forward = !fetch.forward;
    fetch.address -= outward;
  } else if (fetch.address == fetch.loopEnd) {
    // The end is tested before the start, so a loop whose points coincide is marked kAtEnd here
    // and not kInLoop.
    newest = kAtEnd;
    if (how.loopMode == kAlternate) {
      fetch.forward = !fetch.forward;
      fetch.address += outward;
    } else {
      // In a forward loop from 10 to 20, reading 20 sets the address to 9, so 10 comes next. An
      // alternating loop goes to 21 instead and reads 20 again on its way back.
      fetch.address = fetch.loopStart - outward;
    }
  } else if (fetch.address == fetch.loopStart) {
    newest = kInLoop;
  }
}

}  // namespace qvl::chip
