/*
 * Turns a tone's wave record and a key into what a voice plays: a pitch, a gain and either an
 * oscillator or up to two samples. SelectWave works out the pitch first, since the sample zone is
 * chosen by that pitch and not by the key pressed, and then has SelectSample look in the image.
 * The other functions compare finished records and choices or measure them. Nothing is kept
 * between calls.
 */
#include "engine/voice/servers/voice_wave.h"

#include <algorithm>
#include <cmath>

#include "engine/voice/common/engine_clock.h"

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
  // The image's sync kind counts only when the tone asks for tempo sync. A one-zone wave is looked
  // up at middle C whatever the key, so the whole keyboard shares one sample.
  const bool oneZone = tempoSync && zones->syncKind == Multisample::kSyncedOneZone;
  const bool synced = oneZone || (tempoSync && zones->syncKind == Multisample::kSyncedByKey);
  const std::optional<chip::SampleRecord> record =
      image.ReadSampleRecord(zones->SampleNumberForKey(oneZone ? kMiddleC : std::clamp(key, 0, kMaxData)));
  if (!record) return std::nullopt;
  return WaveSample{*record, image.BankBase(), synced};
}

int WavePitch(const WaveRecord& wave, int key, int shift) {
  // Middle C is the pivot: there the key follow adds nothing, and the pitch is the shift and
  // coarse tune alone.
  return (kMiddleC + shift + wave.coarse) * kSemitone + wave.keyFollow * (key - kMiddleC);
}

WaveChoice SelectWave(const chip::WaveRomSpace& waves, const WaveRecord& wave, int key, int shift, bool stereo) {
  WaveChoice choice = {.pitch = WavePitch(wave, key, shift), .gain = wave.gain, .samples = {}};
  if (wave.group == WaveGroup::kSource) {
    // Wave numbers start at 1 and oscillator sources at 0.
    choice.oscillator = Oscillator{.secondShape = true, .source = wave.left - 1, .glides = true};
    return choice;
  }
  const chip::CPrmWaveInfo* image = ImageOf(waves, wave);
  if (!image) return choice;

  // Rounds up to a whole key: a pitch half a semitone above key 60 looks in the zone of 61, while
  // an exact 60 stays 60.
  const int zoneKey = (choice.pitch + kSemitone - 1) / kSemitone;
  auto& [left, right] = choice.samples;
  left = SelectSample(*image, wave.left, zoneKey, wave.tempoSync);
  // A right wave that can't be found falls back to the left sample. In mono the right slot stays
  // empty.
  if (left && stereo) right = SelectSample(*image, wave.right, zoneKey, wave.tempoSync).value_or(*left);
  return choice;
}

// A loop is cut to whole samples, so its length is taken to the nearest MIDI clock.
uint32_t TonePeriod(const WaveChoice& wave) {
  using chip::SampleRecord;
  constexpr int kClocksPerQuarter = EngineClock::kTicksPerQuarter / EngineClock::kTicksPerClock;
  const std::optional<WaveSample>& sample = wave.samples[0];
  if (!sample || !sample->tempoSynced) return 0;
  const SampleRecord& record = sample->record;
  const bool loops = !(record.flags & (SampleRecord::kOneShot | SampleRecord::kReverse));
  // A rate of 0 would divide by zero below.
  if (!loops || record.rate == 0 || record.loopEnd < record.loopStart) return 0;
  // The loop end is inclusive, hence the 1. With a rate of 441, a loop of 88200 samples lasts two
  // seconds; at a divisor of 120 that makes four quarter notes.
  const double minutes = (record.loopEnd - record.loopStart + 1.0) / (100.0 * record.rate) / 60;
  return static_cast<uint32_t>(std::llround(minutes * record.divisor * kClocksPerQuarter)) *
         EngineClock::kTicksPerClock;
}

bool IsSameWave(const WaveRecord& a, const WaveRecord& b, bool stereo) {
  // The right wave counts only in stereo, as SelectWave ignores it otherwise. Tuning and gain may
  // differ.
  return a.group == b.group && a.groupId == b.groupId && a.left == b.left && (!stereo || a.right == b.right);
}

bool IsSameSample(const WaveChoice& a, const WaveChoice& b) {
  const auto same = [](const std::optional<WaveSample>& x, const std::optional<WaveSample>& y) {
    if (!x || !y) return x.has_value() == y.has_value();
    return x->bank == y->bank && x->tempoSynced == y->tempoSynced && x->record.Encode() == y->record.Encode();
  };
  // Oscillators are compared by presence alone, which is enough for two choices of one wave. Pitch
  // and gain are left out, since they can differ between keys that share a sample.
  return a.oscillator.has_value() == b.oscillator.has_value() && same(a.samples[0], b.samples[0]) &&
         same(a.samples[1], b.samples[1]);
}

}  // namespace qvl::voice
