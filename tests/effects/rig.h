// Effects without an engine: set a type by its parameter values, and run audio through it.
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "effects/control/effect_rack.h"
#include "support/measure.h"
#include "tables/effect_param_numbers.h"
#include "tables/effect_types.h"

namespace qvl::test {

using Signal = std::vector<float>;

struct StereoSignal {
  Signal left, right;
};

Signal Silence(double seconds);
Signal Constant(double level, double seconds);
Signal Impulse(double level, double seconds);
Signal Sine(double hertz, double level, double seconds);
Signal Noise(double level, double seconds);  // White, and the same each time.

// One sample of what a fast path must treat as its plain twin does: mostly within +-scale, and one time in a hundred
// each a NaN, an infinity, a signed zero, a denormal or a loud value.
double AwkwardSample(std::mt19937& random, double scale);

struct Setting {
  int param;
  int value;
};
using Settings = std::vector<Setting>;

// A rack with its mixer at the defaults, every effect enabled and a tempo of 120. A set-up's wait renders silence.
class RackRig : private fx::RenderWaiter {
 public:
  RackRig();
  virtual ~RackRig() = default;

  // Plays a signal into one voice bus, and returns output A.
  StereoSignal Mix(int bus, const Signal& signal);

  // Runs one unit's program alone, with no mixer and no latency. Results are rounded up to whole blocks.
  StereoSignal RunUnit(fx::EffectUnit unit, const Signal& left, const Signal& right);

  // One MIDI clock, and the clock's restart. A tick fails the test if it waits where the rack said it would not.
  void ClockTick();
  void ClockRestart();

  fx::EffectRack& rack() { return rack_; }
  int blocksWaited() const { return blocksWaited_; }
  // Hears output A of each block that a set-up waits for.
  std::function<void(const StereoSignal&)> onWait;

  // From now on each wait plays the next block of `signal` into both inputs of `unit`, where it gave them silence.
  void PlayWhileWaiting(fx::EffectUnit unit, Signal signal);

 protected:
  // Fails the test if `work` waits for the DSP, which it could not do on the audio thread.
  void AsAudioThread(auto work) {
    onAudioThread_ = true;
    work();
    onAudioThread_ = false;
  }

 private:
  bool Yield() override;
  void Spend(int) override {}

  fx::EffectRack rack_{*this};
  int blocksWaited_ = 0;
  bool onAudioThread_ = false;
  std::optional<fx::EffectUnit> waitUnit_;
  Signal waitSignal_;
  size_t waitPlayed_ = 0;
};

// One multi-effect, chorus or reverb type, at its default values but for the settings.
class EffectRig : public RackRig {
 public:
  EffectRig(EffectFamily family, int type, const Settings& settings = {});

  void SetType(int type, const Settings& settings = {});
  void Set(const Settings& settings);
  void Set(int param, int value) { Set({{param, value}}); }
  void SetTempo(int tempo);

  StereoSignal Run(const Signal& left, const Signal& right) { return RunUnit(unit_, left, right); }
  StereoSignal Run(const Signal& both) { return Run(both, both); }
  void PlayWhileWaiting(Signal signal) { RackRig::PlayWhileWaiting(unit_, std::move(signal)); }
  // Runs silence until the smoothers and fades have arrived.
  void Settle() { Run(Silence(0.1)); }

  // The steady gain of the left channel, in dB.
  double GainAt(double hertz, double level = 0.05);

  int programId() { return slot().programId(); }
  double coef(int index) { return slot().program().coef(index); }
  int word(int index) { return static_cast<int>(std::lround(32768 * coef(index))); }
  int address(int index) { return slot().program().address(index); }

 protected:
  fx::ProgramSlot& slot() { return rack().dsp().slot(unit_); }
  TypedParamRun run() const { return SoundTypedRun(family_, type_); }

 private:
  const EffectFamily family_;
  const fx::EffectUnit unit_;
  int type_ = 0;
  std::vector<int16_t> values_;
};

// A multi-effect in slot 0.
class MfxRig : public EffectRig {
 public:
  explicit MfxRig(int type, const Settings& settings = {}) : EffectRig(EffectFamily::kMfx, type, settings) {}

  // Controls count from 0, and destinations from 1.
  void Assign(int control, int destination) { Set(run().first + control, destination); }
  void Control(int control, int amount);

  fx::MfxProgramId program() { return static_cast<fx::MfxProgramId>(programId()); }

 private:
  fx::ControlAmounts amounts_{};
};

}  // namespace qvl::test
