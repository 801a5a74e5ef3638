/*
 * Renders a short piece of music with one instrument, by recording its parts in turn and adding
 * them up. For each entry of the part table PlayDemo loads a patch, lets the part's pattern
 * function queue its notes bar by bar, renders them, and adds the take to the mix at the part's
 * entry. The patterns see only a Bar, which turns beats into frames and picks the chord.
 */
#include "host/demo.h"

#include <algorithm>
#include <array>

namespace qvl::host {
namespace {

// A beat lasts 0.5 seconds, and a bar of four beats 2.
constexpr double kTempo = 120, kBeat = 60 / kTempo;
constexpr double kRingOut = 3;  // Seconds.

// One chord to a bar, the bass first: A minor, F, C and G.
constexpr std::array<int, 5> kChords[] = {
    {33, 57, 60, 64, 71}, {29, 57, 60, 65, 69}, {36, 55, 60, 64, 67}, {31, 55, 59, 62, 69}};

struct Bar {
  void Note(int key, double beat, double length, int velocity) const {
    instance.NoteOn(key, velocity, instance.Frames(start + beat * kBeat));
    instance.NoteOff(key, instance.Frames(start + (beat + length) * kBeat));
  }
  const std::array<int, 5>& Chord() const { return kChords[number % 4]; }

  PluginInstance& instance;
  double start;  // Seconds from the part's entry.
  // Counted through the whole piece, unlike start, so that parts which sound together agree on the
  // chord.
  int number;
};

void Sustained(const Bar& bar) {
  // Voice 0 is the bass and is left out. The release at 3.9 beats comes before the next bar, so
  // keys that two chords share, such as 57 and 60, are struck anew.
  for (size_t voice = 1; voice < 5; ++voice) bar.Note(bar.Chord()[voice], 0, 3.9, 80);
}

void Broken(const Bar& bar) {
  bar.Note(bar.Chord()[0] + 12, 0, 3.9, 92);
  constexpr int kOrder[] = {1, 2, 4, 3, 2, 4, 3};
  // Starts run from beat 0.5 to 3.5, and the last note ends at 4.45, just before the next bar's
  // entry at 4.5.
  for (int i = 0; i < 7; ++i) bar.Note(bar.Chord()[kOrder[i]], 0.5 * (i + 1), 0.95, i == 2 ? 100 : 70 + 3 * i);
}

void Syncopated(const Bar& bar) {
  for (const double beat : {0.0, 1.5, 2.75}) {
    for (size_t voice = 1; voice < 5; ++voice) bar.Note(bar.Chord()[voice], beat, 1, beat == 0 ? 96 : 78);
  }
}

void Arpeggio(const Bar& bar) {
  // The voices go 1, 4, 3, 2 and repeat, while the accent falls on every third note and so moves
  // through them.
  for (int i = 0; i < 16; ++i) bar.Note(bar.Chord()[1 + i * 3 % 4] + 12, 0.25 * i, 0.2, i % 3 == 0 ? 100 : 66);
}

void BassLine(const Bar& bar) {
  const int root = bar.Chord()[0];
  bar.Note(root, 0, 1.3, 110);
  bar.Note(root, 1.5, 0.4, 90);
  bar.Note(root, 2, 1.2, 104);
  bar.Note(root + 12, 3.5, 0.4, 92);
}

void Melody(const Bar& bar) {
  constexpr int kKeys[4][3] = {{76, 74, 72}, {72, 69, 77}, {76, 79, 76}, {74, 71, 74}};
  for (int i = 0; i < 3; ++i) bar.Note(kKeys[bar.number % 4][i], 1.5 * i, i < 2 ? 1.45 : 0.95, 100);
}

void Drums(const Bar& bar) {
  constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49;
  for (const double beat : {0.0, 1.5, 2.0}) bar.Note(kKick, beat, 0.2, 112);
  for (const double beat : {1.0, 3.0}) bar.Note(kSnare, beat, 0.2, 108);
  for (int i = 0; i < 8; ++i) bar.Note(i == 7 ? kOpenHat : kClosedHat, 0.5 * i, 0.2, i % 2 ? 64 : 92);
  if (bar.number % 4 == 0) bar.Note(kCrash, 0, 0.2, 90);
}

struct Part {
  const char* patch;
  int firstBar, barCount;
  float gain;
  void (*play)(const Bar&);
};

// Must reach the end of the last part, here 12 + 3; a part running beyond the mix would make at()
// throw below.
constexpr int kBarCount = 15;
constexpr Part kParts[] = {
    {"First Light", 0, 2, 1, Sustained},      {"Grand Piano", 2, 2, 1.2f, Broken},
    {"Soft Tines", 4, 4, 0.7f, Syncopated},   {"Finger Bass", 4, 4, 1, BassLine},
    {"Studio Kit", 4, 4, 0.8f, Drums},        {"Flute", 6, 2, 0.9f, Melody},
    {"Echo Pluck", 8, 4, 0.7f, Arpeggio},     {"Analog Bass", 8, 4, 0.8f, BassLine},
    {"Dance Kit", 8, 4, 0.7f, Drums},         {"Classic Lead", 10, 2, 0.5f, Melody},
    {"Full Strings", 12, 3, 0.8f, Sustained}, {"Concert Harp", 12, 3, 0.9f, Broken},
};

}  // namespace

// The instrument plays one sound at a time, so the parts are recorded one after another and mixed.
Audio PlayDemo(PluginInstance& instance, const std::string& patchFolder) {
  instance.time.tempo = kTempo;
  Audio mix;
  mix.left.resize(instance.Frames(kBarCount * 4 * kBeat + kRingOut));
  mix.right = mix.left;
  for (const Part& part : kParts) {
    instance.LoadChunkFile(patchFolder + '/' + part.patch + ".chunk");
    // The result is dropped, which keeps the first second after loading out of the take.
    instance.Render(1);
    for (int bar = 0; bar < part.barCount; ++bar) part.play({instance, bar * 4 * kBeat, part.firstBar + bar});
    const Audio take = instance.Render(part.barCount * 4 * kBeat + kRingOut);
    const size_t entry = instance.Frames(part.firstBar * 4 * kBeat), fade = instance.Frames(1);
    for (size_t i = 0; i < take.left.size(); ++i) {
      // Falls linearly over the take's last second, so a sound still ringing does not break off.
      const float gain = part.gain * std::min(1.f, static_cast<float>(take.left.size() - i) / fade);
      mix.left.at(entry + i) += gain * take.left[i];
      mix.right.at(entry + i) += gain * take.right[i];
    }
  }
  return mix;
}

}  // namespace qvl::host
