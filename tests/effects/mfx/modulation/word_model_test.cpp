// Programs against models of them written word by word, step by step: the same input and the same coefficient writes
// must give the same bits. The models are written in their own terms, sharing nothing with the programs but the
// driver's conversion of a written word.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "effects/dsp/program_slot.h"
#include "effects/mfx/registry.h"
#include "effects/rig.h"

namespace qvl::test {
namespace {

constexpr double Q(int word) { return word / 32768.0; }

// The limits of the DSP's instruction set.
double Sat(double x) { return x >= 1 ? 1 : x > -1 ? x : -1; }
double AbsSat(double x) { return x < -1 ? 1 : x < 0 ? -x : x < 1 ? x : 1; }
double Wrap(double x) {
  while (x <= -1) x += 2;
  while (x >= 1) x -= 2;
  return x;
}
double Heal(double x) { return std::isnan(x) ? 0 : x; }
double Limit(double x) { return x < -1 ? -1 : x > 1 ? 1 : x; }
double Position(double words) { return words * 0x1p-19; }

// One program's internal memory, which ages by one address a sample, and its view of the delay ring.
class Words {
 public:
  static constexpr uint32_t kRingMask = (1 << 21) - 1;

  double operator[](int a) const { return memory_[(base_ + a) & 0xFFF]; }

  // The two stores. Each gives back the value as computed, which is what later steps use.
  double G(int a, double x) {
    x = Heal(x);
    Word(a) = Limit(x);
    return x;
  }
  double N(int a, double x) {
    x = Heal(x);
    Word(a) = Limit(x + noise);
    return x;
  }
  // The same into a word that the model keeps by name, the previous sample's value until it is stored again.
  double G(double& word, double x) {
    x = Heal(x);
    word = Limit(x);
    return x;
  }
  double N(double& word, double x) {
    x = Heal(x);
    word = Limit(x + noise);
    return x;
  }

  double ReadDelay(int a) {
    double& word = ring_[(base_ + a) & kRingMask];
    return word = Heal(word);
  }
  void WriteDelay(int a, double x) { ring_[(base_ + a) & kRingMask] = Heal(x); }
  void QueueRead(int a, double position) { queue_.push_back({a, position}); }

  // The end of a sample: the base moves, the queued reads land, and the constant words are set.
  void Step() {
    base_ = (base_ - 1) & kRingMask;
    for (const auto& [a, position] : queue_) {
      const double s = position * 0x1p19;
      const auto n = static_cast<int32_t>(s);
      const uint32_t i = (base_ + n) & kRingMask;
      Word(a) = ring_[i];
      Word(a + 1) = ring_[(i + 1) & kRingMask];
      Word(a + 2) = s - n;
    }
    queue_.clear();
    Word(990) = 0;
    Word(982) = 0.5;
    Word(981) = 0.25;
  }

  // What a delay address holds now.
  double Delay(int a) const { return ring_[(base_ + a) & kRingMask]; }

  double noise = 0;

 private:
  double& Word(int a) { return memory_[(base_ + a) & 0xFFF]; }

  std::array<double, 4096> memory_{};
  std::vector<double> ring_ = std::vector<double>(kRingMask + 1);
  uint32_t base_ = 0;
  std::vector<std::pair<int, double>> queue_;
};

// The input words of slot 0, and its output words.
constexpr int kInL = 4, kInR = 5, kOutL = 6, kOutR = 7;
constexpr int kRegion = 0x1800;

class Model {
 public:
  virtual ~Model() = default;

  // After the inputs are stored. Ends with the output words stored.
  virtual void Steps(Words& w) = 0;

  std::map<int, double> c;                   // Every coefficient, at its default.
  std::vector<int> written;                  // Those that a set-up writes. The others keep their defaults.
  std::map<int, int> a;                      // Every address word, at its default.
  std::map<int, std::pair<int, int>> reach;  // The addresses that a set-up writes to each, from and to.

 protected:
  // Once `c` holds every coefficient.
  void WrittenAllBut(std::initializer_list<int> fixed) {
    for (const auto& entry : c) {
      if (std::ranges::find(fixed, entry.first) == fixed.end()) written.push_back(entry.first);
    }
  }
};

// A pitch shifter's two halves, each with a pair of pre-delay taps: one second at first, and anywhere along its own
// line after a set-up.
class ShifterModel : public Model {
 protected:
  ShifterModel() {
    a = {{17, 50244}, {18, 50244}, {19, 107588}, {20, 107588}};
    reach = {{17, {kRegion, 0xF800}}, {18, {kRegion, 0xF800}}, {19, {0xF800, 0x1D800}}, {20, {0xF800, 0x1D800}}};
  }

  // All four, before anything else in the sample.
  std::array<double, 4> ReadPreDelays(Words& w) {
    return {w.ReadDelay(a[17]), w.ReadDelay(a[18]), w.ReadDelay(a[19]), w.ReadDelay(a[20])};
  }
};

// The output equaliser that most modulation programs end with, on a value as computed.
struct Shelves {
  double x = 0, y1 = 0, y2 = 0;

  double Run(Words& w, const Model& m, int k, double in) {
    const auto& c = m.c;
    const double y1Now = 2 * c.at(k + 1) * in + c.at(k) * x + c.at(k + 2) * y1;
    const double y2Now = 4 * c.at(k + 4) * y1Now + 4 * c.at(k + 3) * y1 + c.at(k + 5) * y2;
    w.N(x, in);
    w.N(y1, y1Now);
    w.N(y2, y2Now);
    return c.at(k + 7) * y2Now;
  }
};

// The ring modulator: a sine from two integrators, whose rate the input's level can push.
class RingModel final : public Model {
 public:
  RingModel() {
    c = {{141, 0},        {142, Q(372)}, {144, Q(32767)}, {155, 0.5},      {158, Q(-32736)}, {159, Q(32736)},
         {160, Q(32704)}, {162, Q(32)},  {163, Q(32)},    {164, Q(32704)}, {166, 0},         {167, 0.5},
         {168, Q(561)},   {171, Q(17)},  {176, Q(23980)}, {183, 0.00003},  {201, 0},         {202, 0.5},
         {203, 0},        {204, 0},      {205, 0.25},     {206, 0},        {208, 0},         {211, 0},
         {212, 0.5},      {213, 0},      {214, 0},        {215, 0.25},     {216, 0},         {218, 0}};
    written = {141, 144, 166, 167, 168, 171, 176, 201, 202, 203, 204, 205, 206, 208, 211, 212, 213, 214, 215, 216, 218};
  }

  void Steps(Words& w) override {
    const double xL = w[kInL], xR = w[kInR];
    const double dry = dry_, wet = wet_;
    w.N(dry_, dry + (c[141] - dry) * c[142]);
    w.N(wet_, wet + (c[144] - wet) * c[142]);
    const double u = Heal(2 * c[155] * Sat(1.5980224609375 * Sat(8 * (0.5 * xR + 0.5 * xL))));
    const double h = w.N(h_, c[159] * u + c[158] * u_ + c[160] * h_);
    w.N(u_, u);
    const double lastR = r_;
    const double r = w.N(r_, AbsSat(h));
    const double e = w.N(e_, c[163] * r + c[162] * lastR + c[164] * e_);
    double f = Heal(2 * c[168] * w[982] + 2 * c[167] * Sat(16 * c[166] * e));
    if (c[171] - f >= 0) f = c[171];
    if (c[176] - f <= 0) f = c[176];
    const double lastS = s_, lastC = c_;
    const double s = w.G(s_, Sat(lastS + 2 * f * (c[183] * lastS - lastC + w[982])));
    w.G(c_, Sat(lastC + 2 * f * s));
    const double yL = Heal((xL * (2 * s)) * wet + xL * dry);
    const double yR = Heal(xR * dry + (xR * (2 * s)) * wet);
    w.G(kOutL, left_.Run(w, *this, 201, yL));
    w.G(kOutR, right_.Run(w, *this, 211, yR));
  }

 private:
  double dry_ = 0, wet_ = 0, u_ = 0, h_ = 0, r_ = 0, e_ = 0, s_ = 0, c_ = 0;
  Shelves left_, right_;
};

// The phase re-alignment: a rise of the trigger sets a correction that the phase takes up bit by bit.
void Realign(Words& w, const Model& m, int trigger, int target, int offset, int glide, int copy, int pending,
             int phase) {
  const auto& c = m.c;
  w.G(copy, c.at(trigger));
  w.G(pending, w[pending + 1]);
  if (w[copy + 1] - c.at(trigger) < 0) w.G(pending, Wrap(c.at(offset) + Wrap(c.at(target) - w[phase])));
  const double g = w[pending];
  w.G(pending, g * c.at(glide));
  w.G(phase, Wrap(Wrap(g - g * c.at(glide)) + w[phase]));
}

// The two oscillators of a chorus: the LFO, and a step clock at whose rising zero the LFO's phase is held.
struct Oscillators {
  int rate, stepRate, heldWeight, words;  // The LFO phase at words, the step phase at words + 2, and so on.

  // Stores and returns the LFO source.
  void Run(Words& w, const Model& m, int source) const {
    const auto& c = m.c;
    w.G(words, Wrap((c.at(rate + 1) * 0.00390625 + c.at(rate)) * 0.00390625 + w[words + 1]));
    const double p2 =
        w.G(words + 2, Wrap((c.at(stepRate + 1) * 0.00390625 + c.at(stepRate)) * 0.00390625 + w[words + 3]));
    w.G(words + 7, p2 >= 0 ? 0.5 : -0.5);
    const double h = w.G(words + 4, w[words + 8] - w[words + 7] < 0 ? w[words] : w[words + 5]);
    w.G(source, 2 * c.at(heldWeight + 1) * w[words] + 2 * c.at(heldWeight) * h);
  }
};

// The sweep of one voice: the triangle, rounded or not, and squared or not.
struct Sweep {
  int smoother, pole, raw, linear, word;  // Pole and gain, raw and smoothed weights, linear and square terms.

  void Run(Words& w, const Model& m, double t) const {
    const auto& c = m.c;
    const double l = w.N(smoother, c.at(pole) * w[smoother + 1] + c.at(pole + 1) * t);
    const double u = 2 * c.at(raw + 1) * l + 2 * c.at(raw) * t;
    w.N(word, 2 * c.at(linear + 1) * (u * u) + 2 * c.at(linear) * u);
  }
};

// The stereo chorus and flanger: a line and a swept tap for each channel, then the mix and the shelves.
class ChorusModel final : public Model {
 public:
  ChorusModel() {
    c = {{140, 0.5},       {141, 0},        {142, Q(372)},   {144, 0},        {147, 0},        {151, 0},
         {152, 0},         {155, 0},        {156, 0},        {168, 0},        {169, 0.5},      {174, 0},
         {175, 0},         {176, 0.5},      {177, 0},        {180, 0},        {181, 0},        {185, 0},
         {186, 0},         {187, 0},        {188, 0.5},      {189, 0},        {192, 0},        {193, 0},
         {203, Q(-32704)}, {204, Q(32704)}, {205, Q(32640)}, {206, 0},        {207, Q(32767)}, {208, 0},
         {214, Q(-32704)}, {215, Q(32704)}, {216, Q(32640)}, {217, 0},        {218, Q(32767)}, {219, 0},
         {224, 0},         {237, 0},        {249, 0},        {250, 0.5},      {251, 0},        {252, 0},
         {253, 0.25},      {254, 0},        {256, Q(32767)}, {259, 0},        {260, 0.5},      {261, 0},
         {262, 0},         {263, 0.25},     {264, 0},        {266, Q(32767)}, {269, 0},        {272, 0},
         {273, 0},         {276, Q(32512)}, {281, 0},        {284, 0},        {285, 0},        {288, Q(32512)}};
    WrittenAllBut({142, 203, 204, 205, 214, 215, 216, 273, 276, 285, 288});
  }

  void Steps(Words& w) override {
    w.N(2077, c[140] * 0.00390625);
    w.N(2078, w[2079] + (c[141] - w[2079]) * c[142]);
    w.N(2080, w[2081] + (c[144] - w[2081]) * c[142]);
    w.N(2082, w[2083] + (c[147] - w[2083]) * c[142]);
    kOscillators.Run(w, *this, 2090);
    kLeft.Run(w, *this, AbsSat(w[2090]));
    kRight.Run(w, *this, AbsSat(Wrap(w[2090] + c[185])));
    w.G(2049, w[kInL]);
    w.G(2050, w[kInR]);

    const double xL = w.N(2051, w[2064] * w[2083] + w[2049]);
    const double aL = w.N(2052, c[204] * xL + c[203] * w[2052] + c[205] * w[2053]);
    w.N(2057, aL);
    w.G(652, w.N(2058, c[206] * w[2058] + c[207] * aL + c[208] * w[2059]));
    const double xR = w.N(2054, w[2066] * w[2083] + w[2050]);
    const double aR = w.N(2055, c[215] * xR + c[214] * w[2055] + c[216] * w[2056]);
    w.N(2060, aR);
    w.G(653, w.N(2061, c[218] * aR + c[217] * w[2061] + c[219] * w[2062]));

    w.QueueRead(654, (c[224] * 0.0625 + Position(kRegion)) + w[2077] * w[2097]);
    const double vL = w.G(2063, w[656] * w[655] - (w[656] - 1) * w[654]);
    w.G(2067, w[2081] * vL + w[2079] * w[2049]);
    w.QueueRead(657, (c[237] * 0.0625 + Position(kRegion + 0x4000)) + w[2077] * w[2098]);
    const double vR = w.G(2065, w[658] * w[659] - (w[659] - 1) * w[657]);
    w.G(2068, w[2081] * vR + w[2079] * w[2050]);

    w.N(2069, w[2067]);
    const double e1L = w.N(2070, c[251] * w[2071] + 2 * c[250] * w[2067] + c[249] * w[2070]);
    w.G(kOutL, c[256] * w.N(2071, 4 * c[252] * w[2071] + 4 * c[253] * e1L + c[254] * w[2072]));
    w.N(2073, w[2068]);
    const double e1R = w.N(2074, c[261] * w[2075] + c[259] * w[2074] + 2 * c[260] * w[2068]);
    w.G(kOutR, c[266] * w.N(2075, 4 * c[262] * w[2075] + 4 * c[263] * e1R + c[264] * w[2076]));

    Realign(w, *this, 269, 272, 273, 276, 2099, 2101, 2084);
    Realign(w, *this, 281, 284, 285, 288, 2103, 2105, 2086);
    w.WriteDelay(kRegion, w[652]);
    w.WriteDelay(kRegion + 0x4000, w[653]);
  }

 private:
  static constexpr Oscillators kOscillators = {151, 155, 168, 2084};
  static constexpr Sweep kLeft = {2093, 174, 176, 180, 2097};
  static constexpr Sweep kRight = {2095, 186, 188, 192, 2098};
};

// The band chorus and flanger: a high and a low band for each channel, each with its line and its swept tap.
class BandChorusModel final : public Model {
 public:
  BandChorusModel() {
    c = {{140, 0.5}, {141, 0}, {142, Q(372)}, {144, 0}, {147, 0},   {150, 0},        {153, 0.5},     {155, 0},
         {156, 0},   {159, 0}, {160, 0},      {172, 0}, {173, 0.5}, {176, 0},        {177, 0},       {180, 0},
         {181, 0},   {193, 0}, {194, 0.5},    {240, 0}, {296, 0},   {324, Q(32767)}, {325, Q(32767)}};
    for (const Voice& v : kVoices) {
      const int k = v.filters;
      c.insert({{k, Q(-32704)},
                {k + 1, Q(32704)},
                {k + 2, Q(32640)},
                {k + 3, 0},
                {k + 4, Q(32767)},
                {k + 5, 0},
                {k + 9, 0},
                {k + 13, 0},
                {k + 14, 0},
                {k + 15, 0.5},
                {k + 16, 0},
                {k + 19, 0},
                {k + 20, 0}});
    }
    for (const int trigger : {328, 340, 352, 364})
      c.insert({{trigger, 0}, {trigger + 3, 0}, {trigger + 4, 0}, {trigger + 7, Q(32512)}});
    for (const auto& entry : c) {
      const int k = entry.first;
      const bool blocker =
          std::ranges::any_of(kVoices, [k](const Voice& v) { return k >= v.filters && k < v.filters + 3; });
      const bool realigned = k > 328 && (k - 328) % 12 >= 4;  // The offsets and the glides.
      if (k != 142 && !blocker && !realigned) written.push_back(k);
    }
  }

  void Steps(Words& w) override {
    w.G(2114, c[140] * 0.00390625);
    w.N(2093, w[2094] + (c[141] - w[2094]) * c[142]);
    w.N(2095, w[2096] + (c[144] - w[2096]) * c[142]);
    w.N(2097, w[2098] + (c[147] - w[2098]) * c[142]);
    w.N(2099, w[2100] + (c[150] - w[2100]) * c[142]);
    w.G(2140, c[153] * 0.00390625);
    kHigh.Run(w, *this, 2107);
    kLow.Run(w, *this, 2133);
    for (const Voice& v : kVoices) {
      const int k = v.filters;
      const double x = w.N(v.x, w[v.in] + w[v.feedback] * w[v.feedbackLevel]);
      const double a = w.N(v.x + 1, c[k + 1] * x + c[k] * w[v.x + 1] + c[k + 2] * w[v.x + 2]);
      w.N(v.x + 6, a);
      w.G(v.line, w.N(v.x + 7, c[k + 4] * a + c[k + 3] * w[v.x + 7] + c[k + 5] * w[v.x + 8]));
      w.QueueRead(v.queue, (c[k + 9] * 0.0625 + Position(v.lineAddress)) + w[v.depth] * w[v.sweep + 1]);
      const double t = AbsSat(v.phase ? Wrap(c[v.phase] + w[v.source]) : w[v.source]);
      const double l = w.G(v.sweep - 5, c[k + 14] * t + c[k + 13] * w[v.sweep - 4]);
      const double u = 2 * c[k + 16] * l + 2 * c[k + 15] * t;
      w.G(v.sweep, 2 * c[k + 20] * (u * u) + 2 * c[k + 19] * u);
      w.G(v.tap, w[v.queue + 1] * w[v.queue + 2] - (w[v.queue + 2] - 1) * w[v.queue]);
    }
    w.G(2083, (w[2079] + w[2063]) * w[2096] + w[2094] * w[kInL]);
    w.G(2084, (w[2081] + w[2065]) * w[2096] + w[2094] * w[kInR]);
    w.G(kOutL, c[324] * w[2083]);
    w.G(kOutR, c[325] * w[2084]);
    Realign(w, *this, 328, 331, 332, 335, 2119, 2121, 2101);
    Realign(w, *this, 340, 343, 344, 347, 2123, 2125, 2103);
    Realign(w, *this, 352, 355, 356, 359, 2145, 2147, 2127);
    Realign(w, *this, 364, 367, 368, 371, 2149, 2151, 2129);
    for (const Voice& v : kVoices) w.WriteDelay(v.lineAddress, w[v.line]);
  }

 private:
  // Its DC blocker's words are those from `filters`, its filter's the next three, and so on.
  struct Voice {
    int in, feedback, feedbackLevel, x, filters, line, lineAddress, queue, tap, depth, source, phase, sweep;
  };
  static constexpr Voice kVoices[] = {
      {kInL, 2064, 2098, 2051, 200, 652, kRegion, 2153, 2063, 2114, 2107, 0, 2115},
      {kInR, 2066, 2098, 2054, 228, 653, kRegion + 0x4000, 2156, 2065, 2114, 2107, 240, 2117},
      {kInL, 2080, 2100, 2067, 256, 654, kRegion + 0x8000, 2159, 2079, 2140, 2133, 0, 2141},
      {kInR, 2082, 2100, 2070, 284, 655, kRegion + 0xC000, 2162, 2081, 2140, 2133, 296, 2143},
  };
  static constexpr Oscillators kHigh = {155, 159, 172, 2101};
  static constexpr Oscillators kLow = {176, 180, 193, 2127};
};

// The two-voice pitch shifter: for each voice a line into a cross-faded pre-delay, and a window that two taps sweep.
class TwoVoiceShifterModel final : public ShifterModel {
 public:
  TwoVoiceShifterModel() {
    c = {{141, 0},         {142, Q(372)},   {144, 0},        {147, 0},         {150, 0},        {153, 0},
         {156, 0},         {159, 0},        {162, 0},        {175, -Q(32704)}, {176, Q(32704)}, {177, Q(32640)},
         {183, -Q(32704)}, {184, Q(32704)}, {185, Q(32640)}, {189, 0},         {195, 0},        {210, 0},
         {211, 0},         {214, -1},       {216, 0.5},      {218, 0.5},       {220, 0},        {226, 0},
         {232, 0x1p-14},   {254, 0},        {256, 0},        {257, 0},         {266, 0},        {272, 0},
         {300, 0},         {317, 0},        {318, 0.5},      {319, 0},         {320, 0},        {321, 0.25},
         {322, 0},         {324, 0},        {327, 0},        {328, 0.5},       {329, 0},        {330, 0},
         {331, 0.25},      {332, 0},        {334, 0}};
    WrittenAllBut({142, 175, 176, 177, 183, 184, 185, 214, 216, 218, 232});
  }

  void Steps(Words& w) override {
    const auto [t17, t18, t19, t20] = ReadPreDelays(w);
    for (int k = 141, word = 2104; k <= 162; k += 3, word += 2) {
      w.N(word, w[word + 1] + (c[k] - w[word + 1]) * c[142]);
    }
    w.G(2095, 0.015625);
    const double dL = w.G(2049, w[kInL]);
    const double dR = w.G(2050, w[kInR]);
    w.G(2054, w.G(2053, 0.5 * dR + 0.5 * dL));

    const double xA = w.N(2057, w[2109] * w[2099] + w[2053]);
    w.G(652, w.N(2058, c[176] * xA + c[175] * w[2058] + c[177] * w[2059]));
    const double xB = w.N(2060, w[2111] * w[2103] + w[2054]);
    w.G(653, w.N(2061, c[184] * xB + c[183] * w[2061] + c[185] * w[2062]));

    w.G(2073, Sat(w[2074] + c[189]));
    w.G(2077, Sat(2 * w[982] + w[2074]));
    w.G(2078, Sat(2 * w[982] - w[2074]));
    w.G(654, w[2078] * t18 + w[2077] * t17);
    w.G(2075, Sat(w[2076] + c[195]));
    w.G(2079, Sat(2 * w[982] + w[2076]));
    w.G(2080, Sat(2 * w[982] - w[2076]));
    w.G(655, w[2080] * t20 + w[2079] * t19);

    const double oA = Voice(w, {210, 220, 226, 254, 2081, 660, 2096, 0x1D800});
    const double oB = Voice(w, {256, 266, 272, 300, 2088, 666, 2100, 0x1F800});
    w.G(2055, oA);
    w.G(2056, oB);

    w.G(2063, (w[2056] * w[2117] + w[2055] * w[2113]) * w[2107] + w[2049] * w[2105]);
    w.G(2064, (w[2056] * w[2119] + w[2055] * w[2115]) * w[2107] + w[2105] * w[2050]);
    w.N(2065, w[2063]);
    const double lL = w.N(2066, 2 * c[318] * w[2063] + c[317] * w[2066] + c[319] * w[2067]);
    w.G(kOutL, w.N(2067, 4 * c[321] * lL + 4 * c[320] * w[2067] + c[322] * w[2068]) * c[324]);
    w.N(2069, w[2064]);
    const double lR = w.N(2070, 2 * c[328] * w[2064] + c[327] * w[2070] + c[329] * w[2071]);
    w.G(kOutR, w.N(2071, 4 * c[331] * lR + 4 * c[330] * w[2071] + c[332] * w[2072]) * c[334]);

    w.WriteDelay(kRegion, w[652]);
    w.WriteDelay(0xF800, w[653]);
    w.WriteDelay(0x1D800, w[654]);
    w.WriteDelay(0x1F800, w[655]);
  }

 private:
  struct VoiceWords {
    int rate, window1, window2, level, ramps, queue, taps, line;  // The second ramp at `ramps`, the first above it.
  };

  // Returns the voice's output after its level.
  double Voice(Words& w, VoiceWords v) {
    w.G(v.ramps + 1, Wrap(w[v.ramps + 2] + (c[v.rate] + c[v.rate + 1] * 0x1p-8) * 0x1p-8));
    w.G(v.ramps, Wrap(c[214] + w[v.ramps + 1]));
    w.G(v.ramps + 5, AbsSat(w[v.ramps]));
    w.G(v.ramps + 3, (c[216] + w[v.ramps + 1] * c[218]) * c[v.window1]);
    w.G(v.ramps + 6, AbsSat(w[v.ramps + 1]));
    w.G(v.ramps + 4, (c[216] + w[v.ramps] * c[218]) * c[v.window2]);
    for (int tap = 0; tap < 2; ++tap) {
      const int q = v.queue + 3 * tap;
      w.QueueRead(q, c[232] * 0.0625 + (Position(v.line) + w[2095] * w[v.ramps + 3 + tap]));
      w.G(v.taps + tap, w[q + 2] * w[q + 1] - (w[q + 2] - 1) * w[q]);
    }
    const double e = w.G(v.taps + 2, w[v.ramps + 6] * w[v.taps + 1] + w[v.ramps + 5] * w[v.taps]);
    return e * c[v.level];
  }
};

// The stereo pitch shifter: for each channel a line into a cross-faded pre-delay, and a window that two taps sweep on
// the ramp that both channels share.
class StereoShifterModel final : public ShifterModel {
 public:
  StereoShifterModel() {
    c = {{141, 0},        {142, Q(372)},    {144, 0},        {147, 0},        {158, -Q(32704)}, {159, Q(32704)},
         {160, Q(32640)}, {166, -Q(32704)}, {167, Q(32704)}, {168, Q(32640)}, {172, 0},         {178, 0},
         {193, 0},        {194, 0},         {197, -1},       {199, 0.5},      {201, 0.5},       {203, 0},
         {209, 0},        {215, 0x1p-14},   {276, 0},        {277, 0.5},      {278, 0},         {279, 0},
         {280, 0.25},     {281, 0},         {283, 0},        {286, 0},        {287, 0.5},       {288, 0},
         {289, 0},        {290, 0.25},      {291, 0},        {293, 0}};
    WrittenAllBut({142, 158, 159, 160, 166, 167, 168, 197, 199, 201, 215});
  }

  void Steps(Words& w) override {
    const auto [tAL, tBL, tAR, tBR] = ReadPreDelays(w);
    for (int k = 141, word = 2093; k <= 147; k += 3, word += 2) {
      w.N(word, w[word + 1] + (c[k] - w[word + 1]) * c[142]);
    }
    w.G(2084, 0.015625);
    w.G(2049, w[kInL]);
    w.G(2050, w[kInR]);

    const double xL = w.N(2053, w[2088] * w[2094] + w[2049]);
    w.G(652, w.N(2054, c[159] * xL + c[158] * w[2054] + c[160] * w[2055]));
    const double xR = w.N(2056, w[2092] * w[2094] + w[2050]);
    w.G(653, w.N(2057, c[167] * xR + c[166] * w[2057] + c[168] * w[2058]));

    w.G(2069, Sat(w[2070] + c[172]));
    w.G(2073, 2 * w[982] + w[2070]);
    w.G(2074, 2 * w[982] - w[2070]);
    w.G(654, w[2074] * tBL + w[2073] * tAL);
    w.G(2071, Sat(w[2072] + c[178]));
    w.G(2075, 2 * w[982] + w[2072]);
    w.G(2076, 2 * w[982] - w[2072]);
    w.G(655, w[2076] * tBR + w[2075] * tAR);

    const double r1 = w.G(2078, Wrap(w[2079] + (c[193] + c[194] * 0x1p-8) * 0x1p-8));
    w.G(2077, Wrap(c[197] + r1));
    w.G(2082, AbsSat(w[2077]));
    w.G(2080, (c[199] + w[2078] * c[201]) * c[203]);
    w.G(2083, AbsSat(w[2078]));
    w.G(2081, (c[199] + w[2077] * c[201]) * c[209]);

    for (const Channel& ch : kChannels) {
      for (int tap = 0; tap < 2; ++tap) {
        const int q = ch.queue + 3 * tap;
        w.QueueRead(q, c[215] * 0.0625 + (Position(ch.line) + w[2084] * w[2080 + tap]));
        w.G(ch.taps + tap, w[q + 2] * w[q + 1] - (w[q + 2] - 1) * w[q]);
      }
      w.G(ch.feedback, w.G(ch.effect, w[2083] * w[ch.taps + 1] + w[2082] * w[ch.taps]));
    }

    w.G(2059, w[2098] * w[2051] + w[2049] * w[2096]);
    w.G(2060, w[2098] * w[2052] + w[2050] * w[2096]);
    w.G(kOutL, left_.Run(w, *this, 276, w[2059]));
    w.G(kOutR, right_.Run(w, *this, 286, w[2060]));

    w.WriteDelay(kRegion, w[652]);
    w.WriteDelay(0xF800, w[653]);
    w.WriteDelay(0x1D800, w[654]);
    w.WriteDelay(0x1F800, w[655]);
  }

 private:
  struct Channel {
    int queue, taps, effect, feedback, line;
  };
  static constexpr Channel kChannels[] = {{660, 2085, 2051, 2087, 0x1D800}, {666, 2089, 2052, 2091, 0x1F800}};
  Shelves left_, right_;
};

// Words that a case writes once, before the first block, and keeps.
struct Held {
  std::map<int, int> coefs;
  std::map<int, int> addresses;  // The delay address that each word makes its tap read.
};

// Runs a program and its model side by side for a few hundred blocks of awkward input, with a few coefficient writes
// before each block, and stops at the first sample where they differ.
void ExpectSameBits(fx::MfxProgramId id, Model& model, unsigned seed, const Held& held = {}) {
  fx::DspMemory memory;
  fx::ProgramSlot slot(memory, fx::EffectUnit::kMfx0, fx::FindMfxProgram, static_cast<int>(id));
  Words words;
  std::mt19937 random(seed);
  const auto below = [&](uint32_t limit) { return static_cast<int>(random() % limit); };
  const auto write = [&](int k, int word) {
    slot.SetCoef(k, word);
    model.c[k] = Q(word);
  };
  std::vector<int> written;
  std::ranges::copy_if(model.written, std::back_inserter(written), [&](int k) { return !held.coefs.contains(k); });
  const auto count = static_cast<int>(written.size());
  for (int block = 0; block < 400; ++block) {
    // A set-up writes every word that it writes at all before the first block. Now and then a word takes one of the
    // values that switches and limits take.
    for (int writes = block == 0 ? count : below(4); writes > 0; --writes) {
      const int k = block == 0 ? written[writes - 1] : written[below(count)];
      constexpr int kEdges[] = {0, 16384, -16384, 32767, -32768};
      write(k, below(8) == 0 ? kEdges[below(5)] : static_cast<int16_t>(random()) >> (below(3) == 0 ? 0 : below(12)));
    }
    if (block == 0) {
      for (const auto& [k, word] : held.coefs) write(k, word);
      for (const auto& [j, address] : held.addresses) {
        slot.SetAddress(j, address - 1);  // The driver adds the 1.
        model.a[j] = address;
      }
    }
    for (const auto& [j, range] : model.reach) {
      if (held.addresses.contains(j) || (block > 0 && below(16) != 0)) continue;
      const int address = range.first + below(static_cast<uint32_t>(range.second - range.first));
      slot.SetAddress(j, address);
      model.a[j] = address + 1;  // The driver's conversion.
    }
    std::array<fx::Block, 2> in;
    for (auto& channel : in) {
      for (double& sample : channel) sample = AwkwardSample(random, 1e-4);
    }
    slot.buffers().in = in;
    memory.StartBlock();
    slot.Run();
    words.noise = memory.noise();
    for (int i = 0; i < fx::kBlockSize; ++i) {
      words.N(kInL, in[0][i]);
      words.N(kInR, in[1][i]);
      model.Steps(words);
      const std::pair<double, double> expected = {words[kOutL], words[kOutR]};
      words.Step();
      const std::pair<double, double> actual = {slot.buffers().out[0][i], slot.buffers().out[1][i]};
      ASSERT_EQ(actual, expected) << "block " << block << ", sample " << i << std::hexfloat << ": " << actual.first
                                  << " " << actual.second << " against " << expected.first << " " << expected.second;
    }
    // The lines too, which may hold a difference that has not reached the outputs yet.
    if (block % 50 == 49) {
      for (int a = kRegion; a < kRegion + 0x20000; ++a) {
        ASSERT_EQ(memory.delay()[(memory.base() - fx::kBlockSize + a) & Words::kRingMask], words.Delay(a))
            << "block " << block << ", delay word " << a;
      }
    }
    memory.FinishBlock();
  }
}

template <class ProgramModel>
std::unique_ptr<Model> Make() {
  return std::make_unique<ProgramModel>();
}

TEST(WordModels, ProgramsGiveTheBitsOfTheirSteps) {
  using enum fx::MfxProgramId;
  const struct {
    fx::MfxProgramId id;
    std::unique_ptr<Model> (*make)();
    Held held;
  } kCases[] = {
      {kRing, Make<RingModel>, {}},
      {kChoflg, Make<ChorusModel>, {}},
      {kBandcf, Make<BandChorusModel>, {}},
      {kTvps, Make<TwoVoiceShifterModel>, {}},
      {kStps, Make<StereoShifterModel>, {}},
      // Every tap takes its words before any line is written in the sample: at a delay of exactly the lines' spacing,
      // the high band's right tap finds the word that the low band's left line is about to overwrite.
      {kBandcf, Make<BandChorusModel>, {{{140, 0}, {237, 16384}, {144, 16384}}}},
      // Voice B's pre-delay tap at the far end of its line, the first word of voice A's window line, finds the word
      // that voice A's cross-faded signal is about to overwrite. Voice A's short pre-delay fills that signal at once,
      // and both fades settle on the taps held here.
      {kTvps, Make<TwoVoiceShifterModel>, {{{189, 16384}, {195, 16384}}, {{17, kRegion + 1}, {19, 0x1D800}}}},
      {kStps, Make<StereoShifterModel>, {{{172, 16384}, {178, 16384}}, {{17, kRegion + 1}, {19, 0x1D800}}}},
  };
  unsigned seed = 0;
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << "program " << static_cast<int>(test.id) << ", seed " << ++seed);
    const std::unique_ptr<Model> model = test.make();
    ExpectSameBits(test.id, *model, seed, test.held);
  }
}

}  // namespace
}  // namespace qvl::test
