/*
 * Converts the engine's output to the host's rate with a windowed table of half kernels, one per
 * supported pair of rates. Setting either rate looks the pair up again and, if it has a kernel,
 * restarts the history in silence. process() then filters, passes equal rates straight through, or
 * writes silence. Time is counted in filter phases, upFactor to an engine sample, so positions
 * between samples stay whole numbers and no rounding error builds up from block to block.
 */
#include "plugin/output_resampler.h"

#include <algorithm>

#include "tables/sinc_kernels.h"

namespace qvl {

// engineRate * upFactor = hostRate * downFactor. Unequal rates without a kernel are silent.
struct CResampleRateEntry {
  int32_t engineRate;
  int32_t hostRate;
  // For 44100 to 48000 the factors are 1280 and 1176, and both products are 56448000.
  int32_t upFactor = 1;    // Filter phases in one engine sample.
  int32_t downFactor = 1;  // Filter phases between two output samples.
  const SincHalfKernel* kernel = nullptr;
};

namespace {

// clang-format off
constexpr CResampleRateEntry OutputRateTable[] = {
    {96000, 11025},
    {96000, 22050},
    {96000, 44100, 588, 1280, &SincHalfKernel1280},
    {96000, 48000, 4, 8, &SincHalfKernel8},
    {96000, 88200, 588, 640, &SincHalfKernel640},
    {96000, 96000},
    {96000, 176400, 147, 80, &SincHalfKernel1524B},
    {96000, 192000, 4, 2, &SincHalfKernel4},
    {96000, 384000, 4, 1, &SincHalfKernel4},
    {88200, 11025},
    {88200, 22050},
    {88200, 44100, 640, 1280, &SincHalfKernel1280},
    {88200, 48000, 80, 147, &SincHalfKernel147},
    {88200, 88200},
    {88200, 96000, 640, 588, &SincHalfKernel640},
    {88200, 176400, 640, 320, &SincHalfKernel640},
    {88200, 192000, 640, 294, &SincHalfKernel640},
    {88200, 384000, 640, 147, &SincHalfKernel640},
    {48000, 11025},
    {48000, 22050},
    {48000, 44100, 1176, 1280, &SincHalfKernel1280},
    {48000, 48000},
    {48000, 88200, 147, 80, &SincHalfKernel147},
    {48000, 96000, 8, 4, &SincHalfKernel8},
    {48000, 176400, 147, 40, &SincHalfKernel147},
    {48000, 192000, 8, 2, &SincHalfKernel8},
    {48000, 384000, 8, 1, &SincHalfKernel8},
    {44100, 11025},
    {44100, 22050},
    {44100, 44100},
    {44100, 48000, 1280, 1176, &SincHalfKernel1280},
    {44100, 88200, 1280, 640, &SincHalfKernel1280},
    {44100, 96000, 1280, 588, &SincHalfKernel1280},
    {44100, 176400, 1280, 320, &SincHalfKernel1280},
    {44100, 192000, 1280, 294, &SincHalfKernel1280},
    {44100, 384000, 1280, 147, &SincHalfKernel1280},
    {32000, 11025},
    {32000, 22050},
    {32000, 44100, 441, 320, &SincHalfKernel441},
    {32000, 48000, 441, 294, &SincHalfKernel441},
    {32000, 88200, 441, 160, &SincHalfKernel441},
    {32000, 96000, 12, 4, &SincHalfKernel12},
    {32000, 176400, 441, 80, &SincHalfKernel441},
    {32000, 192000, 12, 2, &SincHalfKernel12},
    {32000, 384000, 12, 1, &SincHalfKernel12},
};
// clang-format on

// Longer blocks are converted in pieces, so that even the steepest ratio of the table fits the history.
constexpr int kLongestPiece = 1024;
// The steepest ratio, 1280 / 588, takes up to 2230 new samples for a piece of 1024, which leaves
// 1866 for the samples kept from before.
constexpr size_t kHistoryCapacity = 4096;

// For `a` from 0 up and `b` above 0: 10 and 4 give 13 / 4, which is 3.
constexpr int32_t DivideRoundingUp(int32_t a, int32_t b) { return (a + b - 1) / b; }

// One output sample, `time` phases after the first of the samples.
float FilterAt(const float* samples, int32_t time, int32_t phases, SincHalfKernel kernel) {
  const int32_t taps = static_cast<int32_t>(kernel.size());
  // The first sample at or after `time`. With time 10 and 4 phases it is sample 3, 2 phases ahead,
  // while sample 2 lies 2 phases behind.
  const int32_t next = DivideRoundingUp(time, phases);
  const int32_t toNext = next * phases - time;
  float sum = 0;
  // The kernel is symmetric and stored from its centre outwards, so a tap's index is its distance
  // from `time`. This loop walks forward and the next backward; a sample exactly at `time` is
  // counted only here.
  for (int32_t tap = toNext, i = next; tap < taps; tap += phases) sum += samples[i++] * kernel[tap];
  for (int32_t tap = phases - toNext, i = next; tap < taps; tap += phases) sum += samples[--i] * kernel[tap];
  // Only one tap in every `phases` takes part, so the sum is scaled up by that number.
  return static_cast<float>(phases) * sum;
}

}  // namespace

OutputResampler::OutputResampler() {
  // Sized once, so that neither a change of rate nor process() allocates.
  for (std::vector<float>& channel : history_) channel.resize(kHistoryCapacity);
}

bool OutputResampler::setEngineRate(int32_t rate) {
  engineRate_ = rate;
  return Rebuild();
}

bool OutputResampler::setHostRate(int32_t rate) {
  hostRate_ = rate;
  return Rebuild();
}

bool OutputResampler::Rebuild() {
  const auto found = std::ranges::find_if(OutputRateTable, [this](const CResampleRateEntry& entry) {
    return entry.engineRate == engineRate_ && entry.hostRate == hostRate_;
  });
  entry_ = found == std::end(OutputRateTable) ? nullptr : found;
  if (entry_ && entry_->kernel) {
    reach_ = DivideRoundingUp(static_cast<int32_t>(entry_->kernel->size()), entry_->upFactor);
    // The first output lies at sample `reach_`, with room for the filter on both sides. New
    // samples go in at 2 * reach_, so the output runs `reach_` engine samples late.
    outputTime_ = reach_ * entry_->upFactor;
    for (std::vector<float>& channel : history_) std::ranges::fill(channel, 0.0f);
  }
  // True says only that the pair is listed: 96000 to 22050 is, yet it plays as silence.
  return entry_ != nullptr;
}

void OutputResampler::process(float* const* outputs, int outputCount, int frames, AWaveGen& source) {
  if (entry_ && entry_->kernel) {
    for (int done = 0; done < frames; done += kLongestPiece) {
      Interpolate({outputs[0] + done, outputs[1] + done}, std::min(frames - done, kLongestPiece), source);
    }
  } else if (entry_ && engineRate_ == hostRate_) {
    source.Render(outputs, frames);
  } else {
    // The source is not asked to render here, so it does not advance.
    for (int channel = 0; channel < outputCount; ++channel) std::fill_n(outputs[channel], frames, 0.0f);
  }
}

void OutputResampler::Interpolate(std::array<float*, kChannels> outputs, int frames, AWaveGen& source) {
  const int32_t phases = entry_->upFactor, step = entry_->downFactor;
  const int32_t kept = 2 * reach_;
  const int32_t endTime = outputTime_ + frames * step;
  // Enough that the last output finds `reach_` samples after it. From 96000 to 48000, 512 frames
  // cover 4096 phases and take 1024 samples. When the host's rate is higher, a short piece may
  // need none.
  const int32_t fresh = std::max(DivideRoundingUp(endTime, phases) - reach_, 0);
  if (fresh > 0) {
    float* const tails[kChannels] = {&history_[0][kept], &history_[1][kept]};
    source.Render(tails, fresh);
  }
  for (int channel = 0; channel < kChannels; ++channel) {
    float* samples = history_[channel].data();
    for (int frame = 0; frame < frames; ++frame) {
      outputs[channel][frame] = FilterAt(samples, outputTime_ + frame * step, phases, *entry_->kernel);
    }
    // The newest `kept` samples move to the front, where the next piece expects them.
    std::shift_left(samples, samples + kept + fresh, fresh);
  }
  // Moved back by as many samples as the history was, so the time stays within one sample below
  // reach_ * phases and never grows.
  outputTime_ = endTime - fresh * phases;
}

}  // namespace qvl
