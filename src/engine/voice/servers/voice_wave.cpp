#include "engine/voice/servers/voice_wave.h"

#include <algorithm>

namespace qvl::voice {
namespace {

// An expansion that is not fitted is looked for in the first slot. There is no memory for samples.
const chip::CPrmWaveInfo* ImageOf(const chip::WaveRomSpace& waves, const WaveRecord& wave) {
  switch (wave.group) {
    case WaveGroup::kInternal: return waves.GetWaveRomInfo(1);
    case WaveGroup::kExpansion: return waves.GetExpansionWaveInfo(std::max(waves.FindExpansionSlot(wave.groupId), 1));
    default: return nullptr;
  }
}

}  // namespace

std::optional<WaveSample> SelectSample(const chip::CPrmWaveInfo& image, int wave, int key, bool tempoSync) {
  using chip::Multisample;
  const std::optional<Multisample> zones = image.ReadMultisample(wave);
  if (!zones) return std::nullopt;
  const bool oneZone = tempoSync && zones->syncKind == Multisample::kSyncedOneZone;
  const bool synced = oneZone || (tempoSync && zones->syncKind == Multisample::kSyncedByKey);
  const std::optional<chip::SampleRecord> record =
      image.ReadSampleRecord(zones->SampleNumberForKey(oneZone ? kMiddleC : std::clamp(key, 0, kMaxData)));
  if (!record) return std::nullopt;
  return WaveSample{*record, image.BankBase(), synced};
}

int WavePitch(const WaveRecord& wave, int key, int shift) {
  return (kMiddleC + shift + wave.coarse) * kSemitone + wave.keyFollow * (key - kMiddleC);
}

WaveChoice SelectWave(const chip::WaveRomSpace& waves, const WaveRecord& wave, int key, int shift, bool stereo) {
  WaveChoice choice = {.pitch = WavePitch(wave, key, shift), .gain = wave.gain, .samples = {}};
  const chip::CPrmWaveInfo* image = ImageOf(waves, wave);
  if (!image) return choice;

  const int zoneKey = (choice.pitch + kSemitone - 1) / kSemitone;
  auto& [left, right] = choice.samples;
  left = SelectSample(*image, wave.left, zoneKey, wave.tempoSync);
  if (left && stereo) right = SelectSample(*image, wave.right, zoneKey, wave.tempoSync).value_or(*left);
  return choice;
}

bool IsSameWave(const WaveRecord& a, const WaveRecord& b, bool stereo) {
  return a.group == b.group && a.groupId == b.groupId && a.left == b.left && (!stereo || a.right == b.right);
}

}  // namespace qvl::voice
