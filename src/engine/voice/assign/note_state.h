// What is known of the keys and pedals of a channel, and of the notes that a part has had from it. Domain lock.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "engine/parts/timbre_state.h"
#include "engine/voice/common/random.h"
#include "engine/voice/common/units.h"

namespace qvl::voice {

struct ChannelNoteState {
  static constexpr uint8_t kPolyToggle = 1, kMonoToggle = 2;

  // A key may be struck again before it is released, and its releases then end its notes in order.
  struct Keys {
    std::bitset<kKeyCount> held;
    std::bitset<kKeyCount> sostenutoKeys;
    std::array<uint8_t, kKeyCount> noteOnCount{};
    std::array<uint8_t, kKeyCount> noteOffCount{};
    int hold = 0;
    int sostenuto = 0;
    std::optional<int> portamentoControlKey;  // Where the next note glides from.
  };

  void RecordNoteOn(int key, int velocity);
  void RecordNoteOff(int key, int velocity);
  // After the voices have heard of a note-off.
  void SettleCounts(int key);

  void SetSostenuto(int value);
  bool IsHeldBySostenuto(int key) const { return keys.sostenuto >= kPedalDown && keys.sostenutoKeys[key]; }
  void ResetChannelState() { keys = {}; }
  void Toggle(int key, uint8_t bits);

  const TimbreState* timbre = nullptr;

  // A performance's settings.
  bool deferCommit = false;  // The parts on the channel start their notes together.
  bool receivesHold = true;
  int velocityCurve = 0;

  Keys keys;
  int lastHoldValue = 0;  // Whether it was received or not.
  int noteOnKey = 0;
  int noteOnVelocity = 0;
  int noteOffKey = 0;
  int noteOffVelocity = 0;
  uint8_t toggle = 0;
  std::array<uint8_t, kKeyCount> keyToggles{};
  uint32_t noteOnCounter = 0;  // Of every note-on since the start. Units that share a channel take turns by it.
};

class PartNoteState {
 public:
  struct Memory {
    int key = kMiddleC;
    bool held = false;  // No longer once all keys are up.
  };

  void OnNoteOn(int key, int64_t nowMs);

  // After a note-off: the highest key still held, when the one released was the part's own.
  std::optional<int> MonoReturnKey(ChannelNoteState& channel, int lowest = 0, int highest = kMaxData);
  void ForgetKeys();

  // Drawn once for each note.
  int RandomVelocity(Random& random);

  int key() const { return current_.key; }
  Memory previous() const { return previous_; }
  Memory beforeChord() const { return beforeChord_; }
  bool IsNewChord() const { return chordCountdown_ == kChordMs; }

 private:
  // Notes make a chord while each follows within this time, less 1 for each so far.
  static constexpr int kChordMs = 32;

  Memory current_, previous_, chord_, beforeChord_;
  std::optional<int64_t> lastNoteOnMs_;
  int chordCountdown_ = kChordMs;
  int randomVelocity_ = 0;
};

}  // namespace qvl::voice
