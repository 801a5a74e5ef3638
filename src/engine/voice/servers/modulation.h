// A voice's view of the controllers: bend, volume and pan, and the four controls of the matrix. Domain lock.
#pragma once

#include "engine/voice/servers/note.h"

namespace qvl::voice {

// A system control stands for the source that the system settings name.
int ResolveSource(int source, const SystemVoiceSettings& system);

// The value of a source that belongs to the channel. `keyPressure` competes with the channel's pressure.
int ChannelSourceValue(int source, const TimbreState& timbre, int keyPressure);

class VoiceModulation {
 public:
  using Destinations = std::array<int, kDestinationCount>;

  explicit VoiceModulation(const ServerContext& context) : context_(context) {}

  // At the start and on a legato note.
  void SetNote(const Note& note);
  void Load(const ModulationSettings& settings);

  // The voice's own LFOs and envelopes are sources too.
  void SetSourceValue(int source, int value) { voiceSources_[source - source::kLfo1] = value; }

  ControlRecord ModulationControlRecord() const;
  // The solo synthesiser's: the centre whatever the part's pan, full effect sends, and a bend range of its own.
  ControlRecord SoloSynthControlRecord(int bendRange) const;

  // The sums are made again only when a source has moved.
  const Destinations& Evaluate();

 private:
  int SourceValue(int source) const;

  const ServerContext& context_;
  Note note_;
  int panAtNoteOn_ = kCentre;
  ModulationSettings settings_;
  std::array<int, source::kAmplitudeEnvelope - source::kLfo1 + 1> voiceSources_{};
  std::array<int, kMatrixControlCount> controlValues_{};
  Destinations destinations_{};
};

}  // namespace qvl::voice
