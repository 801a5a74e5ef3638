#include "engine/wave_gen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/domain.h"
#include "engine/kernel/touched_memory.h"
#include "tables/address_map.h"

namespace qvl {
namespace {

constexpr double kOutputGain = 8.0;

}  // namespace

// Written by the audio thread and read by any other, without a lock, so that neither ever waits for the other.
struct AWaveGen::Meter {
  static_assert(std::atomic<float>::is_always_lock_free);
  std::array<std::atomic<float>, 2> peaks{};
};

AWaveGen::AWaveGen() : meter_(std::make_unique<Meter>()) {}

AWaveGen::~AWaveGen() = default;

int32_t AWaveGen::GetSampleRate() const {
  constexpr double kLimit = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::llround(std::clamp<double>(rate_, -kLimit, kLimit)));
}

void AWaveGen::Process(float* const* outputs, int outputCount, int frames, IOutputConverter& converter) {
  if (outputCount >= 1 && frames >= 1) converter.process(outputs, outputCount, frames, *this);
}

float AWaveGen::ReadPeak(int channel) { return meter_->peaks[channel].exchange(0.0f); }

// The exchange fails only where a reader has just taken the peak, so the loop ends at once.
void AWaveGen::RaisePeaks(float left, float right) {
  for (const auto& [peak, level] : {std::pair{&meter_->peaks[0], left}, {&meter_->peaks[1], right}}) {
    float held = peak->load(std::memory_order_relaxed);
    while (level > held && !peak->compare_exchange_weak(held, level, std::memory_order_relaxed)) {
    }
  }
}

// A fitted quintic. Its even terms and its constant are all but zero, and part of the sound nonetheless.
float SoftSaturate(float x) {
  constexpr float kKnee = 0.303230196f;
  constexpr float kC0 = 7.92001759e-14f, kC1 = 4.03628826f, kC2 = 4.98667036e-12f;
  constexpr float kC3 = 1.87044549f, kC4 = 4.76186278e-11f, kC5 = 107.687576f;

  const float a = x * 0.25f;
  if (std::abs(a) >= kKnee) return a > 0 ? 1.0f : -1.0f;
  const float square = x * x;
  const float a2 = square * 0.0625f;
  const float a4 = square * square * 0.00390625f;
  return a * kC1 + a2 * kC2 + a2 * a * kC3 - kC0 - a4 * kC4 - a4 * a * kC5;
}

std::unique_ptr<CWaveGen> CWaveGen::Create(WaveRomImages images) {
  return std::unique_ptr<CWaveGen>(new CWaveGen(images));
}

// The domain holds the voices, the chip and the queues between them, some of it as room that only the audio thread
// fills, much later: a voice's storage, a ring's slots. So every page of it is touched here.
CWaveGen::CWaveGen(WaveRomImages images) : domain_(std::make_unique<CVedoDomain>(images)) {
  TouchPages(domain_.get(), sizeof(CVedoDomain));
}

CWaveGen::~CWaveGen() = default;

bool CWaveGen::Start() {
  if (!std::exchange(started_, true)) domain_->Start();
  return true;
}

void CWaveGen::Render(float* const* outputs, int frames) {
  domain_->automation().CheckPending();
  float peakLeft = 0;
  float peakRight = 0;
  for (int i = 0; i < frames; ++i, ++blockIndex_) {
    if (blockIndex_ == kEngineBlockSamples) {
      domain_->RenderBlock(blockLeft_, blockRight_, kOutputGain);
      blockIndex_ = 0;
    }
    outputs[0][i] = SoftSaturate(blockLeft_[blockIndex_]);
    outputs[1][i] = SoftSaturate(blockRight_[blockIndex_]);
    peakLeft = std::max(peakLeft, std::abs(outputs[0][i]));
    peakRight = std::max(peakRight, std::abs(outputs[1][i]));
  }
  RaisePeaks(peakLeft, peakRight);
}

void CWaveGen::SetParameterByAddress(int32_t address, int32_t value) {
  if (address == kEngineActiveAddress) {
    const bool active = value & 1;
    if (!active) ControlChange(cc::kAllSoundOff, 0);
    domain_->automation().SetSuspended(!active);
  } else if (const int index = FindIndex(address); index != kNoIndex) {
    domain_->QueueWrite(index, WireValue{value});
  }
}

// A patch or a project writes its parameters in order of address, so the one after the last is tried first.
int CWaveGen::FindIndex(int32_t address) {
  if (nextIndex_ < kAutomationParameterCount && ParameterAddressIndexMap[nextIndex_] == address) {
    return nextIndex_++;
  }
  const std::optional<int> index = FindAutomationIndex(address);
  if (!index) return kNoIndex;
  nextIndex_ = *index + 1;
  return *index;
}

void CWaveGen::NoteOff(int key, int velocity) { Feed({status::kNoteOff, key, velocity}); }

void CWaveGen::NoteOn(int key, int velocity) { Feed({status::kNoteOn, key, velocity}); }

void CWaveGen::ControlChange(int controller, int value) { Feed({status::kControlChange, controller, value}); }

void CWaveGen::PolyPressure(int key, int value) { Feed({status::kPolyPressure, key, value}); }

void CWaveGen::ChannelPressure(int value) { Feed({status::kChannelPressure, value}); }

void CWaveGen::PitchBend(int32_t value) {
  constexpr int32_t kCentre = TimbreState::kBendCentre;
  if (value < -kCentre || value >= kCentre) return;
  Feed({status::kPitchBend, (value + kCentre) & 0x7F, (value + kCentre) >> 7});
}

void CWaveGen::SetTempo(int32_t tempoX10) { domain_->SetTempo(tempoX10); }

void CWaveGen::ClockTick() { domain_->ClockTick(); }

void CWaveGen::Feed(std::initializer_list<int> bytes) {
  for (const int byte : bytes) domain_->FeedMidiInByte(static_cast<uint8_t>(byte));
}

}  // namespace qvl
