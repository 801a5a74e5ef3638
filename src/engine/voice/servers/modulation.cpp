/*
 * Turns the state of the channel, the part, the note and the voice's own modulators into a control
 * record and a table of matrix offsets. SetNote has to come before Load and before either record,
 * because they reach the part and the timbre through the note's pointers. Evaluate reads the
 * routed sources afresh but makes the sums again only when a control value differs from the last
 * set. Sources from kLfo1 up are what SetSourceValue has stored for this voice.
 */
#include "engine/voice/servers/modulation.h"

#include <algorithm>

#include "tables/param_numbers.h"

namespace qvl::voice {
namespace {

int Unipolar(int value) { return value * kFullLevel / kMaxData; }

// 0 at 120 beats a minute, and full at twice or half of that.
int TempoValue(int tempo) {
  // Below 120 the slope is twice as steep, so 60 gives minus kFullLevel and 240 gives plus
  // kFullLevel. The clamp lets 300 reach one and a half times kFullLevel.
  const int distance = std::clamp(tempo, 5, 300) - 120;
  return distance * (distance < 0 ? 2 * kFullLevel : kFullLevel) / 120;
}

int Limit(int value, int destination) {
  return std::clamp(value, -DestinationLimit(destination), DestinationLimit(destination));
}

}  // namespace

int ResolveSource(int source, const SystemVoiceSettings& system) {
  const int control = source - source::kSystemControl1;
  return control >= 0 && control < kMatrixControlCount ? system.controlSources[control] : source;
}

int ChannelSourceValue(int source, const TimbreState& timbre, int keyPressure) {
  switch (source) {
    case cc::kBankMsb:
    case cc::kBankLsb: return 0;
    // Bend keeps its sign around the centre, while pressure and controllers start at 0.
    case source::kBend: return timbre.bend - TimbreState::kBendCentre;
    case source::kAftertouch: return Unipolar(std::max<int>(timbre.channelPressure, keyPressure));
    default: return Unipolar(timbre.controllers[source]);
  }
}

void VoiceModulation::SetNote(const Note& note) {
  note_ = note;
  panAtNoteOn_ = note.part->Get(HBP_PART_PAN);
}

void VoiceModulation::Load(const ModulationSettings& settings) {
  constexpr int kRangeOfPatch = 25;
  settings_ = settings;
  // The value 25 leaves the patch's separate ranges up and down; another value, 0 included,
  // replaces both.
  if (const int range = note_.part->Get(HBP_PART_BEND_RANGE); range != kRangeOfPatch) {
    settings_.bendUp = settings_.bendDown = range * kSemitone;
  }
  // Control values of zero give sums of zero, so the cleared pair already agrees with the new
  // routes and Evaluate may compare against it.
  controlValues_ = {};
  destinations_ = {};
}

ControlRecord VoiceModulation::ModulationControlRecord() const {
  const CPrmPartInfo& part = *note_.part;
  const int bend = settings_.receivesBend ? note_.timbre->bend - TimbreState::kBendCentre : 0;
  // bendDown is a size, and the negative bend brings the sign.
  return {.bend = (bend > 0 ? settings_.bendUp : settings_.bendDown) * bend / TimbreState::kBendCentre,
          .volume = part.Get(HBP_LEVEL),
          .expression = settings_.receivesExpression ? note_.timbre->expression : kMaxData,
          .pan = settings_.followsPan ? part.Get(HBP_PART_PAN) : panAtNoteOn_,
          .drySend = part.Get(HBP_DRY_SEND),
          .chorusSend = part.Get(HBP_PART_CHO_SEND),
          .reverbSend = part.Get(HBP_PART_REV_SEND)};
}

ControlRecord VoiceModulation::SoloSynthControlRecord(int bendRange) const {
  ControlRecord record = ModulationControlRecord();
  // Replaces the bend made above, so receivesBend has no say here.
  record.bend = bendRange * (note_.timbre->bend - TimbreState::kBendCentre) / TimbreState::kBendCentre;
  record.pan = kCentre;
  record.chorusSend = record.reverbSend = kMaxData;
  return record;
}

const VoiceModulation::Destinations& VoiceModulation::Evaluate() {
  std::array<int, kMatrixControlCount> values{};
  for (const MatrixRoute& route : settings_.routes)
    values[route.control] = SourceValue(settings_.sources[route.control]);
  if (values == controlValues_) return destinations_;

  controlValues_ = values;
  destinations_ = {};
  for (const auto& [control, destination, sensitivity] : settings_.routes) {
    // The shift divides by 8192: a control at 8192 passes the sensitivity whole, one at 4096 half
    // of it. Each route is limited by itself, and the loop below limits the sum of routes that
    // share a destination.
    destinations_[destination] += Limit((sensitivity * values[control]) >> 13, destination);
  }
  for (const MatrixRoute& route : settings_.routes) {
    destinations_[route.destination] = Limit(destinations_[route.destination], route.destination);
  }
  return destinations_;
}

int VoiceModulation::SourceValue(int source) const {
  if (source >= source::kLfo1) return voiceSources_[source - source::kLfo1];
  switch (source) {
    case source::kVelocity: return Unipolar(note_.velocity);
    case source::kKeyFollow: return std::min((note_.key - kMiddleC) * 258, 2 * kFullLevel);
    case source::kTempo: return TempoValue(context_.time.GetTempo());
    default:
      // Key pressure is looked up by the key as it arrived, since octave shifts change only `key`.
      return ChannelSourceValue(ResolveSource(source, context_.system), *note_.timbre,
                                note_.timbre->polyPressure[note_.playedKey]);
  }
}

}  // namespace qvl::voice
