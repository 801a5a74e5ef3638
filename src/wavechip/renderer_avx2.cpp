// The chip's fast renderer. Every value goes through the same operations in the same order as in RenderPlain(); only
// the loops differ. Recursions (a wave's position, a filter, a ramp) run across voices, and the rest along the block.
//
// The instruction set is chosen function by function, never for the whole file: the headers' inline functions would be
// compiled with it too, and the linker may hand those copies to processors that cannot run them.
#include <immintrin.h>

#include <algorithm>
#include <bit>

#include "wavechip/interpolation.h"
#include "wavechip/renderer.h"

#define QVL_AVX2 [[gnu::target("avx2")]]

namespace qvl::chip {
namespace {

using Vector = __m256d;

constexpr int kWidth = 4;
constexpr int kVectors = 2;  // Two recursions side by side hide each other's latency.
constexpr int kLanes = kWidth * kVectors;

// A batch too small to fill the lanes repeats its first entry, which then gets the same result twice.
template <typename T>
struct Batch {
  std::array<T*, kLanes> lanes;
  int count = 0;

  void Add(T* entry) {
    if (count == 0) lanes.fill(entry);
    lanes[count++] = entry;
  }
};

struct Square {
  Vector rows[kWidth];
};

QVL_AVX2 inline Square Transpose(Vector a, Vector b, Vector c, Vector d) {
  const Vector abEven = _mm256_unpacklo_pd(a, b), abOdd = _mm256_unpackhi_pd(a, b);
  const Vector cdEven = _mm256_unpacklo_pd(c, d), cdOdd = _mm256_unpackhi_pd(c, d);
  return {{_mm256_permute2f128_pd(abEven, cdEven, 0x20), _mm256_permute2f128_pd(abOdd, cdOdd, 0x20),
           _mm256_permute2f128_pd(abEven, cdEven, 0x31), _mm256_permute2f128_pd(abOdd, cdOdd, 0x31)}};
}

QVL_AVX2 inline Vector Load(const double* from) { return _mm256_loadu_pd(from); }

// Samples i to i + 3 of four blocks, one vector for each sample.
QVL_AVX2 inline Square LoadAcross(const double* const* blocks, int i) {
  return Transpose(Load(blocks[0] + i), Load(blocks[1] + i), Load(blocks[2] + i), Load(blocks[3] + i));
}

// ---- Envelopes

// A straight segment that runs on through the block. Each sample adds the step to the one before, so one lane holds
// one envelope's chain, and eight chains run side by side.
struct Ramp {
  CZqChipEnvelope* envelope;
  double* value;
  std::array<double, kSendCount>* sendLevels;  // For an assignable envelope, whose own step differs.
  double step;
  double first;
};

struct Ramps {
  std::array<Ramp, kLanes> lanes;
  int count = 0;
};

QVL_AVX2 void RunRamps(Ramps& ramps) {
  if (ramps.count == 0) return;
  std::fill(ramps.lanes.begin() + ramps.count, ramps.lanes.end(), ramps.lanes[0]);
  double steps[kLanes], firsts[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) {
    steps[lane] = ramps.lanes[lane].step;
    firsts[lane] = ramps.lanes[lane].first;
  }
  const Vector step[kVectors] = {Load(steps), Load(steps + kWidth)};
  Vector level[kVectors] = {Load(firsts), Load(firsts + kWidth)};
  for (int i = 0; i < kBlockSize; i += kWidth) {
#pragma GCC unroll 2
    for (int v = 0; v < kVectors; ++v) {
      Vector rows[kWidth];
#pragma GCC unroll 4
      for (int k = 0; k < kWidth; ++k) {
        rows[k] = level[v];
        level[v] += step[v];
      }
      const Square byLane = Transpose(rows[0], rows[1], rows[2], rows[3]);
#pragma GCC unroll 4
      for (int k = 0; k < kWidth; ++k) _mm256_storeu_pd(&ramps.lanes[v * kWidth + k].envelope->out[i], byLane.rows[k]);
    }
  }
  // A segment that ends within the block takes the long way, from where it stood.
  for (int lane = 0; lane < ramps.count; ++lane) {
    const Ramp& ramp = ramps.lanes[lane];
    CZqChipEnvelope& envelope = *ramp.envelope;
    envelope.holds = false;
    const double last = envelope.out.back();
    if ((envelope.target - last) * ramp.step < 0) {
      ramp.sendLevels ? static_cast<CZqChipEnvAsgn&>(envelope).Step(*ramp.sendLevels) : envelope.Step();
    } else {
      *ramp.value = last;
      envelope.step = ramp.step;
      envelope.start = false;
    }
  }
  ramps.count = 0;
}

// Holds, or hands a ramp to `ramps`. False when the segment is not straight.
QVL_AVX2 inline bool StepSteadily(CZqChipEnvelope& envelope, double& value, std::array<double, kSendCount>* sendLevels,
                                  Ramps& ramps) {
  if (!envelope.linear) return false;
  const bool starts = envelope.start;
  const double step = starts ? envelope.StepFrom(value) : envelope.step;
  if (step == 0) {
    // Most holds go on from the block before, whose samples are still there.
    const double level = value;
    if (!envelope.holds || std::bit_cast<uint64_t>(envelope.out[0]) != std::bit_cast<uint64_t>(level)) {
#pragma GCC unroll 8
      for (int i = 0; i < kBlockSize; i += kWidth) _mm256_storeu_pd(&envelope.out[i], _mm256_set1_pd(level));
      envelope.holds = true;
    }
    if (starts) envelope.ended = envelope.reportEnd;
    envelope.step = step;
    envelope.start = false;
    return true;
  }
  ramps.lanes[ramps.count++] = {&envelope, &value, sendLevels, step, starts ? value : value + step};
  if (ramps.count == kLanes) RunRamps(ramps);
  return true;
}

QVL_AVX2 inline void Step(CZqChipEnvelope& envelope, Ramps& ramps) {
  if (StepSteadily(envelope, envelope.level, nullptr, ramps)) return;
  envelope.holds = false;
  envelope.Step();
}

// A pitch follower takes its leader's pitch later, once every leader has stepped.
QVL_AVX2 void StepControls(CZqChipVoice& voice, Ramps& ramps) {
  if (!voice.pitchLeader) Step(voice.wave.pitch, ramps);
  Step(voice.structure.cutoff, ramps);
  Step(voice.structure.resonance, ramps);
  Step(voice.structure.amplitude, ramps);
  if (!voice.primary) return;
  std::array<double, kSendCount>& levels = voice.mixer.levels;
  for (CZqChipEnvAsgn& envelope : voice.mixer.envelopes) {
    double& value = envelope.DrivenLevel(levels);
    // Both envelopes may drive one send: the second goes on from where the first leaves it.
    if (ramps.count > 0 && ramps.lanes[ramps.count - 1].value == &value) RunRamps(ramps);
    if (StepSteadily(envelope, value, &levels, ramps)) continue;
    envelope.holds = false;
    envelope.Step(levels);
  }
}

// ---- Waves

constexpr int kGroup = 16;                    // Deltas that share an exponent.
constexpr int kMostFetches = 4 * kBlockSize;  // More than the driver's highest pitch needs.
constexpr int kHistory = 4;

// Where each voice of a batch stands before each sample of the block, and at its end.
struct Positions {
  int32_t rows[kBlockSize][kLanes];     // Of the interpolation table.
  int32_t fetched[kBlockSize][kLanes];  // Since the block began.
  double endFraction[kLanes];
  double endFetched[kLanes];
};

// A voice's history followed by the block's new samples, with room for decoding whole groups at both ends.
struct Decoded {
  double values[kHistory + kMostFetches + 2 * kGroup];
  const double* history;
};

// Whether the voice reads 8-bit samples forwards and is not about to stop.
bool ReadsForwards(const CZqChipWG& wave) {
  using namespace read_mode;
  if (wave.mode.sampleKind != k8BitWithExponent || wave.mode.reverse || wave.fetch.lost) return false;
  return wave.mode.loopMode == kLoop ||
         (wave.mode.loopMode == kOneShot && std::ranges::count(wave.fetch.states, CZqChipWGEPData::kAtEnd) == 0);
}

// Whether the next fetches meet no loop point and lie well within the bank.
bool RunsClear(const CZqChipWGEPData& fetch, double count) {
  if (!(count >= kHistory && count <= kMostFetches) || fetch.address < 0) return false;
  const int64_t last = fetch.address + static_cast<int64_t>(count);
  const auto meets = [&](int32_t point) { return point > fetch.address && point <= last; };
  return !meets(fetch.loopStart) && !meets(fetch.loopEnd) &&
         fetch.segmentBase + last + kGroup <= std::ssize(fetch.bank);
}

QVL_AVX2 void FindPositions(const Batch<CZqChipWG>& batch, Positions& positions) {
  const double* pitches[kLanes];
  double factors[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) {
    pitches[lane] = batch.lanes[lane]->pitch.out.data();
    factors[lane] = batch.lanes[lane]->rateFactor;
    positions.endFraction[lane] = batch.lanes[lane]->fetch.fraction;
  }
  Vector fraction[kVectors] = {Load(positions.endFraction), Load(positions.endFraction + kWidth)};
  Vector fetched[kVectors] = {};
  for (int i = 0; i < kBlockSize; i += kWidth) {
#pragma GCC unroll 2
    for (int v = 0; v < kVectors; ++v) {
      const int lane = v * kWidth;
      const Square pitch = LoadAcross(pitches + lane, i);
#pragma GCC unroll 4
      for (int k = 0; k < kWidth; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&positions.rows[i + k][lane]),
                         _mm256_cvttpd_epi32(fraction[v] * double{kInterpolationRows}));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&positions.fetched[i + k][lane]), _mm256_cvttpd_epi32(fetched[v]));
        fraction[v] += _mm256_max_pd(pitch.rows[k] * Load(factors + lane), Vector{});
        const Vector whole = _mm256_floor_pd(fraction[v]);
        fraction[v] -= whole;
        fetched[v] += whole;
      }
    }
  }
  for (int v = 0; v < kVectors; ++v) {
    _mm256_storeu_pd(positions.endFraction + v * kWidth, fraction[v]);
    _mm256_storeu_pd(positions.endFetched + v * kWidth, fetched[v]);
  }
}

// The running sums of one group's deltas, before their shift.
QVL_AVX2 inline __m256i SumGroup(const uint8_t* deltas) {
  __m256i sums = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(deltas)));
  sums = _mm256_add_epi16(sums, _mm256_slli_si256(sums, 2));
  sums = _mm256_add_epi16(sums, _mm256_slli_si256(sums, 4));
  sums = _mm256_add_epi16(sums, _mm256_slli_si256(sums, 8));
  const __m256i halfTotals = _mm256_shuffle_epi8(sums, _mm256_set1_epi16(0x0F0E));
  return _mm256_add_epi16(sums, _mm256_permute2x128_si256(halfTotals, halfTotals, 0x08));
}

// Samples are whole numbers far below 2^53, so the order in which their deltas are summed does not matter.
QVL_AVX2 void Decode(const CZqChipWGEPData& fetch, int count, Decoded& decoded) {
  const uint8_t* segment = fetch.bank.data() + fetch.segmentBase;
  const int firstGroup = fetch.address & -kGroup;
  double* out = decoded.values + kHistory;
  double base = 0;
  for (int group = firstGroup; group <= fetch.address + count; group += kGroup, out += kGroup) {
    const double scale = 1 << (segment[group >> 5] >> (group & kGroup ? 4 : 0) & 15);
    int16_t sums[kGroup];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), SumGroup(segment + group));
    if (group == firstGroup) base = fetch.history.back() - sums[fetch.address - group] * scale;
#pragma GCC unroll 4
    for (int i = 0; i < kGroup; i += kWidth) {
      const __m128i four = _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + i)));
      _mm256_storeu_pd(out + i, _mm256_cvtepi32_pd(four) * scale + base);
    }
    base += sums[kGroup - 1] * scale;
  }
  double* history = decoded.values + 1 + (fetch.address - firstGroup);
  _mm256_storeu_pd(history, Load(fetch.history.data()));
  decoded.history = history;
}

QVL_AVX2 inline Vector WeighTaps(const Positions& positions, int lane, const double* history, int i) {
  return Load(kInterpolation[positions.rows[i][lane]].data()) * Load(history + positions.fetched[i][lane]);
}

QVL_AVX2 void Interpolate(CZqChipWG& wave, const Positions& positions, int lane, const double* history) {
  const double scale = wave.outputScale;
  for (int i = 0; i < kBlockSize; i += kWidth) {
    const Square taps =
        Transpose(WeighTaps(positions, lane, history, i), WeighTaps(positions, lane, history, i + 1),
                  WeighTaps(positions, lane, history, i + 2), WeighTaps(positions, lane, history, i + 3));
    _mm256_storeu_pd(&wave.out[i], (taps.rows[1] + taps.rows[0] + taps.rows[2] + taps.rows[3]) * scale);
  }
}

QVL_AVX2 void ReadWaves(const Batch<CZqChipWG>& batch) {
  Positions positions;
  FindPositions(batch, positions);

  Decoded decoded[kLanes];
  for (int lane = 0; lane < batch.count; ++lane) {
    CZqChipWG& wave = *batch.lanes[lane];
    decoded[lane].history = nullptr;
    if (RunsClear(wave.fetch, positions.endFetched[lane])) {
      Decode(wave.fetch, static_cast<int>(positions.endFetched[lane]), decoded[lane]);
    } else {
      wave.Read();
    }
  }
  for (int lane = 0; lane < batch.count; ++lane) {
    if (!decoded[lane].history) continue;
    CZqChipWG& wave = *batch.lanes[lane];
    Interpolate(wave, positions, lane, decoded[lane].history);
    const auto count = static_cast<int>(positions.endFetched[lane]);
    wave.fetch.address += count;
    wave.fetch.fraction = positions.endFraction[lane];
    std::copy_n(decoded[lane].history + count, kHistory, wave.fetch.history.begin());
    wave.fetch.states.fill(wave.fetch.states.back());
    wave.EndBlock();
  }
}

// ---- Filters

// The eight modes that share the two-integrator loop, as masks and weights by lane.
struct FilterLanes {
  const double *in[kLanes], *f[kLanes], *q[kLanes];
  double band[kLanes], low[kLanes];
  double takesBand[kLanes], takesHigh[kLanes], isEqualiser[kLanes], addsHigh[kLanes];  // Negative for true.
  double highWeight[kLanes];
  // Where all four voices of a vector hold their cutoff or resonance, the held values.
  double heldF[kLanes], heldQ[kLanes];
  bool fHolds[kVectors], qHolds[kVectors];

  explicit FilterLanes(const Batch<CZqChipVoice>& batch) {
    using enum CZQTVF::Mode;
    for (int lane = 0; lane < kLanes; ++lane) {
      const CZqChipStructure& structure = batch.lanes[lane]->structure;
      const int mode = structure.filter.mode;
      in[lane] = batch.lanes[lane]->wave.out.data();
      f[lane] = structure.cutoff.out.data();
      q[lane] = structure.resonance.out.data();
      band[lane] = structure.filter.band;
      low[lane] = structure.filter.low;
      takesBand[lane] = mode == kBandPass || mode == kPeakingEq ? -1 : 1;
      takesHigh[lane] = mode == kHighPass || mode == kHighShelf ? -1 : 1;
      isEqualiser[lane] = mode >= kLowShelf ? -1 : 1;
      addsHigh[lane] = mode == kPeak || mode == kNotch ? -1 : 1;
      highWeight[lane] = mode == kPeak ? -1 : 1;
      heldF[lane] = structure.cutoff.out[0];
      heldQ[lane] = structure.resonance.out[0];
    }
    for (int v = 0; v < kVectors; ++v) {
      const auto all = [&](auto holds) {
        return std::all_of(batch.lanes.begin() + v * kWidth, batch.lanes.begin() + (v + 1) * kWidth, holds);
      };
      fHolds[v] = all([](const CZqChipVoice* voice) { return voice->structure.cutoff.holds; });
      qHolds[v] = all([](const CZqChipVoice* voice) { return voice->structure.resonance.holds; });
    }
  }
};

// A control's samples i to i + 3 for four voices, as LoadAcross() gives them.
QVL_AVX2 inline Square LoadControls(const double* const* blocks, const double* held, bool holds, int i) {
  if (!holds) return LoadAcross(blocks, i);
  const Vector values = Load(held);
  return {{values, values, values, values}};
}

// Filters and amplifies single voices into `outs`, one block for each lane. Where every voice is a low-pass, the masks
// that pick the other modes' outputs are left out.
template <bool kLowPasses>
QVL_AVX2 void FilterVoices(const Batch<CZqChipVoice>& batch, std::array<Block, kLanes>& outs) {
  FilterLanes lanes(batch);
  Vector band[kVectors] = {Load(lanes.band), Load(lanes.band + kWidth)};
  Vector low[kVectors] = {Load(lanes.low), Load(lanes.low + kWidth)};
  for (int i = 0; i < kBlockSize; i += kWidth) {
#pragma GCC unroll 2
    for (int v = 0; v < kVectors; ++v) {
      const int lane = v * kWidth;
      const Square in = LoadAcross(lanes.in + lane, i);
      const Square f = LoadControls(lanes.f + lane, lanes.heldF + lane, lanes.fHolds[v], i);
      const Square q = LoadControls(lanes.q + lane, lanes.heldQ + lane, lanes.qHolds[v], i);
      const Vector isEqualiser = Load(lanes.isEqualiser + lane);
      Vector out[kWidth];
#pragma GCC unroll 4
      for (int k = 0; k < kWidth; ++k) {
        const Vector x = in.rows[k] + (k % 2 == 0 ? CZQTVF::kDither : -CZQTVF::kDither);
        low[v] += f.rows[k] * band[v];
        if constexpr (kLowPasses) {
          const Vector high = x - (q.rows[k] * band[v] + low[v]);
          band[v] += f.rows[k] * high;
          out[k] = low[v];
          continue;
        }
        const Vector high = x - (_mm256_blendv_pd(q.rows[k], _mm256_set1_pd(1), isEqualiser) * band[v] + low[v]);
        band[v] += f.rows[k] * high;
        const Vector node = _mm256_blendv_pd(_mm256_blendv_pd(low[v], band[v], Load(lanes.takesBand + lane)), high,
                                             Load(lanes.takesHigh + lane));
        // A peak or notch adds the high-pass output to the low-pass one; the others give theirs as it stands.
        const Vector response =
            _mm256_blendv_pd(node, node + Load(lanes.highWeight + lane) * high, Load(lanes.addsHigh + lane));
        out[k] = _mm256_blendv_pd(response, x + 2 * q.rows[k] * node, isEqualiser);
      }
      const Square byVoice = Transpose(out[0], out[1], out[2], out[3]);
#pragma GCC unroll 4
      for (int k = 0; k < kWidth; ++k) {
        _mm256_storeu_pd(&outs[lane + k][i],
                         Load(&batch.lanes[lane + k]->structure.amplitude.out[i]) * byVoice.rows[k]);
      }
    }
  }
  for (int v = 0; v < kVectors; ++v) {
    _mm256_storeu_pd(lanes.band + v * kWidth, band[v]);
    _mm256_storeu_pd(lanes.low + v * kWidth, low[v]);
  }
  for (int lane = 0; lane < batch.count; ++lane) {
    batch.lanes[lane]->structure.filter.band = lanes.band[lane];
    batch.lanes[lane]->structure.filter.low = lanes.low[lane];
  }
}

// ---- Sends

QVL_AVX2 void Mix(const CZqChipMixer& mixer, const Block& in) {
  if (mixer.IsSilent()) return;
  for (int send = 0; send < kSendCount; ++send) {
    double* bus = mixer.buses[send];
    if (!bus) continue;
    const double level = mixer.levels[send];
    if (const CZqChipEnvAsgn* driver = mixer.DriverOf(send)) {
#pragma GCC unroll 8
      for (int i = 0; i < kBlockSize; i += kWidth)
        _mm256_storeu_pd(bus + i, Load(bus + i) + Load(&driver->out[i]) * Load(&in[i]));
    } else if (level != 0) {
#pragma GCC unroll 8
      for (int i = 0; i < kBlockSize; i += kWidth) _mm256_storeu_pd(bus + i, Load(bus + i) + level * Load(&in[i]));
    }
  }
}

void FlushWaves(Batch<CZqChipWG>& batch) {
  if (batch.count > 0) ReadWaves(batch);
  batch.count = 0;
}

void FlushFilters(Batch<CZqChipVoice>& batch) {
  if (batch.count == 0) return;
  std::array<Block, kLanes> outs;
  const bool lowPasses = std::all_of(batch.lanes.begin(), batch.lanes.begin() + batch.count, [](CZqChipVoice* voice) {
    return voice->structure.filter.mode == CZQTVF::kLowPass;
  });
  lowPasses ? FilterVoices<true>(batch, outs) : FilterVoices<false>(batch, outs);
  for (int lane = 0; lane < batch.count; ++lane) Mix(batch.lanes[lane]->mixer, outs[lane]);
  batch.count = 0;
}

}  // namespace

void RenderAvx2(Voices voices) {
  // Every envelope is done before any wave is read, so a pitch leader is ready for the voices above it.
  Ramps ramps;
  for (CZqChipVoice* voice : voices) StepControls(*voice, ramps);
  RunRamps(ramps);

  Batch<CZqChipWG> waves;
  for (CZqChipVoice* voice : voices) {
    if (voice->pitchLeader) {
      voice->FollowPitchLeader();
      voice->wave.pitch.holds = false;
    }
    ReadsForwards(voice->wave) ? waves.Add(&voice->wave) : voice->wave.Read();
    if (waves.count == kLanes) FlushWaves(waves);
  }
  FlushWaves(waves);

  // The buses are summed in voice order, so a voice that goes its own way first sends the batch before it ahead.
  Batch<CZqChipVoice> singles;
  for (CZqChipVoice* voice : voices) {
    if (!voice->primary) continue;
    if (!voice->partner && voice->structure.filter.mode <= CZQTVF::kHighShelf) {
      singles.Add(voice);
      if (singles.count == kLanes) FlushFilters(singles);
    } else {
      FlushFilters(singles);
      Mix(voice->mixer, voice->ProcessStructure());
    }
  }
  FlushFilters(singles);
}

}  // namespace qvl::chip
