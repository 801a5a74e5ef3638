#include "host/speaker.h"

#include <alsa/asoundlib.h>

namespace qvl::host {
namespace {

constexpr int kChannels = 2;
constexpr unsigned kLatencyMicroseconds = 40000;

// A machine without a sound card is no reason for a page of messages.
void IgnoreComplaint(const char*, int, const char*, int, const char*, ...) {}

class AlsaSpeaker final : public Speaker {
 public:
  explicit AlsaSpeaker(snd_pcm_t* device) : device_(device) {}
  ~AlsaSpeaker() override { snd_pcm_close(device_); }

  void Play(std::span<const float> samples) override {
    const snd_pcm_sframes_t result = snd_pcm_writei(device_, samples.data(), samples.size() / kChannels);
    if (result < 0) snd_pcm_recover(device_, static_cast<int>(result), true);
  }

 private:
  snd_pcm_t* device_;
};

}  // namespace

std::unique_ptr<Speaker> Speaker::Open(int sampleRate) {
  snd_lib_error_set_handler(IgnoreComplaint);
  snd_pcm_t* device = nullptr;
  if (snd_pcm_open(&device, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  auto speaker = std::make_unique<AlsaSpeaker>(device);
  const int result = snd_pcm_set_params(device, SND_PCM_FORMAT_FLOAT, SND_PCM_ACCESS_RW_INTERLEAVED, kChannels,
                                        sampleRate, true, kLatencyMicroseconds);
  return result < 0 ? nullptr : std::move(speaker);
}

}  // namespace qvl::host
