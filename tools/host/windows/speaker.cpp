#include "host/speaker.h"

#include <windows.h>
// Needs the definitions of windows.h first.
#include <mmreg.h>

#include <array>
#include <vector>

namespace qvl::host {
namespace {

class WaveSpeaker final : public Speaker {
 public:
  explicit WaveSpeaker(HWAVEOUT device) : device_(device) {}
  ~WaveSpeaker() override {
    waveOutReset(device_);
    for (Block& block : blocks_) waveOutUnprepareHeader(device_, &block.header, sizeof block.header);
    waveOutClose(device_);
  }

  void Play(std::span<const float> samples) override {
    auto& [header, data] = blocks_[next_++ % blocks_.size()];
    while (waveOutUnprepareHeader(device_, &header, sizeof header) == WAVERR_STILLPLAYING) Sleep(1);
    data.assign(samples.begin(), samples.end());
    header = {reinterpret_cast<char*>(data.data()), static_cast<DWORD>(samples.size_bytes())};
    waveOutPrepareHeader(device_, &header, sizeof header);
    waveOutWrite(device_, &header, sizeof header);
  }

 private:
  struct Block {
    WAVEHDR header{};
    std::vector<float> data;
  };

  HWAVEOUT device_;
  std::array<Block, 12> blocks_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<Speaker> Speaker::Open(int sampleRate) {
  constexpr WORD kFrameBytes = 2 * sizeof(float);
  const auto rate = static_cast<DWORD>(sampleRate);
  const WAVEFORMATEX format{WAVE_FORMAT_IEEE_FLOAT, 2, rate, rate * kFrameBytes, kFrameBytes, 32};
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return nullptr;
  return std::make_unique<WaveSpeaker>(device);
}

}  // namespace qvl::host
