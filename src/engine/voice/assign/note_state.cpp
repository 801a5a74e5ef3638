/*
 * Remembers strokes at two levels: a channel counts how often a key went down and up, and a part
 * keeps its present, previous and chord notes. The channel has to record an event before its parts
 * act on it, since MonoReturnKey reads the held keys and the last released key from there.
 */
#include "engine/voice/assign/note_state.h"

#include <algorithm>
#include <utility>

#include "engine/voice/common/curves.h"

namespace qvl::voice {
namespace {

// Straight, then for a heavy, a very heavy, a light and a very light touch.
constexpr std::array<int, 128> kChannelVelocityCurves[] = {
    JoinPoints<2>({{{0, 0}, {127, 127}}}),
    JoinPoints<4>({{{0, 1}, {48, 34}, {96, 84}, {127, 127}}}),
    JoinPoints<4>({{{0, 1}, {48, 20}, {96, 70}, {127, 127}}}),
    JoinPoints<4>({{{0, 1}, {32, 44}, {80, 94}, {127, 127}}}),
    JoinPoints<4>({{{0, 1}, {32, 58}, {80, 106}, {127, 127}}}),
};

// Adds 1 below 255 and 0 at 255, so the count cannot wrap to 0, which would read as a key not
// struck.
void Count(uint8_t& count) { count += count < UINT8_MAX; }

}  // namespace

void ChannelNoteState::RecordNoteOn(int key, int velocity) {
  noteOnKey = key;
  noteOnVelocity = kChannelVelocityCurves[velocityCurve][velocity];
  ++noteOnCounter;
  Count(keys.noteOnCount[key]);
  keys.held[key] = true;
  Toggle(key, kPolyToggle | kMonoToggle);
}

void ChannelNoteState::RecordNoteOff(int key, int velocity) {
  noteOffKey = key;
  noteOffVelocity = velocity;
  if (keys.noteOnCount[key] == 0) return;
  Count(keys.noteOffCount[key]);
  // Two strokes and one release give 2 and 1, so the key stays held until the second release.
  keys.held[key] = keys.noteOffCount[key] != keys.noteOnCount[key];
}

void ChannelNoteState::SettleCounts(int key) {
  if (keys.noteOffCount[key] == keys.noteOnCount[key]) keys.noteOnCount[key] = keys.noteOffCount[key] = 0;
}

void ChannelNoteState::SetSostenuto(int value) {
  // The old value is tested, so a further message with the pedal down keeps the keys caught first.
  if (keys.sostenuto < kPedalDown) keys.sostenutoKeys = keys.held;
  keys.sostenuto = value;
}

void ChannelNoteState::Toggle(int key, uint8_t bits) {
  toggle ^= bits;
  keyToggles[key] ^= bits;
}

void PartNoteState::OnNoteOn(int key, int64_t nowMs) {
  // The gap allowed shrinks with each note: a second note 10 ms after the first joins its chord
  // and leaves 31, so a third must come within 30 ms.
  if (lastNoteOnMs_ && nowMs - *lastNoteOnMs_ < chordCountdown_) {
    --chordCountdown_;
  } else {
    beforeChord_ = chord_;
    chordCountdown_ = kChordMs;
  }
  lastNoteOnMs_ = nowMs;
  previous_ = current_;
  current_ = chord_ = {key, true};
  randomVelocity_ = 0;
}

std::optional<int> PartNoteState::MonoReturnKey(ChannelNoteState& channel, int lowest, int highest) {
  int key = highest;
  while (key >= lowest && !channel.keys.held[key]) --key;
  if (key < lowest) ForgetKeys();
  // With 60 and 64 held and 64 the present note, releasing 64 returns 60. Releasing 60 instead
  // changes nothing.
  if (key < lowest || current_.key != channel.noteOffKey) return std::nullopt;

  previous_ = std::exchange(current_, {key, current_.held});
  beforeChord_.held = chord_.held;
  channel.Toggle(key, ChannelNoteState::kMonoToggle);
  return key;
}

void PartNoteState::ForgetKeys() { current_.held = previous_.held = chord_.held = beforeChord_.held = false; }

int PartNoteState::RandomVelocity(Random& random) {
  // 0 means not yet drawn, so a draw of 0 becomes 1.
  if (randomVelocity_ == 0) randomVelocity_ = std::max(random.Next() & kMaxData, 1);
  return randomVelocity_;
}

}  // namespace qvl::voice
