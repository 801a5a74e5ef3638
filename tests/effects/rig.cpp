/*
 * Makes test signals and plays them through a rack block by block, either through the whole mixer
 * or through one unit alone. RackRig is also the rack's waiter: when a set-up waits, Yield renders
 * a block on the spot, so time passes for the set-up without a second thread. Code run through
 * AsAudioThread sets a flag that turns such a wait into a test failure. EffectRig adds a full set
 * of parameter values for one type and sends the whole set again on every change.
 */
#include "effects/rig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

#include "tables/param_table.h"

namespace qvl::test {
namespace {

using fx::kBlockSize;

size_t Length(double seconds) { return static_cast<size_t>(std::lround(seconds * kEngineRate)); }

// Past the end of the signal the block is filled with zeros, which is what rounds a run up to
// whole blocks.
void Load(fx::Block& block, const Signal& signal, size_t start) {
  for (size_t i = 0; i < block.size(); ++i) block[i] = start + i < signal.size() ? signal[start + i] : 0;
}

void Append(StereoSignal& signal, const fx::Block& left, const fx::Block& right) {
  signal.left.insert(signal.left.end(), left.begin(), left.end());
  signal.right.insert(signal.right.end(), right.begin(), right.end());
}

// What is neither a multi-effect nor a chorus counts as a reverb.
fx::EffectUnit UnitOf(EffectFamily family) {
  if (family == EffectFamily::kMfx) return fx::EffectUnit::kMfx0;
  return family == EffectFamily::kChorus ? fx::EffectUnit::kChorus : fx::EffectUnit::kReverb;
}

}  // namespace

Signal Silence(double seconds) { return Constant(0, seconds); }

Signal Constant(double level, double seconds) { return Signal(Length(seconds), static_cast<float>(level)); }

Signal Impulse(double level, double seconds) {
  Signal signal = Silence(seconds);
  // Needs a length that rounds to at least one sample.
  signal[0] = static_cast<float>(level);
  return signal;
}

double AwkwardSample(std::mt19937& random, double scale) {
  const auto below = [&](uint32_t limit) { return static_cast<int>(random() % limit); };
  switch (below(100)) {
    case 0: return std::nan("");
    case 1: return below(2) ? HUGE_VAL : -HUGE_VAL;
    case 2: return below(2) ? 0.0 : -0.0;
    // A 32-bit number widened to 64 bits leaves the exponent bits zero, so the double is denormal,
    // or zero if the number is.
    case 3: return std::bit_cast<double>(uint64_t{random()});  // Denormal.
    case 4: return (below(2000) - 1000) * 1.0;
    // Whole steps from -10000 to 10000 times `scale`, so 3e-5 gives values up to 0.3 and 1e-4 up
    // to 1.
    default: return (below(20001) - 10000) * scale;
  }
}

Signal Sine(double hertz, double level, double seconds) {
  Signal signal = Silence(seconds);
  for (size_t i = 0; i < signal.size(); ++i) {
    signal[i] =
        static_cast<float>(level * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / kEngineRate));
  }
  return signal;
}

Signal Noise(double level, double seconds) {
  Signal signal = Silence(seconds);
  uint32_t state = 1;
  for (float& sample : signal) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same on each run. Read as
    // signed and scaled by 2^-31, it covers -1 up to just under 1.
    state = state * 1664525 + 1013904223;
    sample = static_cast<float>(level * static_cast<int32_t>(state) * 0x1p-31);
  }
  return signal;
}

RackRig::RackRig() {
  rack_.Reset();
  for (int unit = 0; unit < fx::kEffectUnitCount; ++unit) {
    // Mastering stays off because it would add a block of latency to each measurement.
    rack_.mixer().SetEnable(static_cast<fx::EffectUnit>(unit), unit != Index(fx::EffectUnit::kMastering));
  }
  rack_.SetTempo(120);
}

StereoSignal RackRig::Mix(int bus, const Signal& signal) {
  // Fresh buffers on each call keep the other buses silent, and let Yield call this function while
  // a set-up is under way.
  std::array<fx::Block, fx::kVoiceBusCount> voices{};
  std::array<fx::Block, 4> outputs{};
  fx::MixBuses buses{};
  for (size_t i = 0; i < voices.size(); ++i) buses.voices[i] = voices[i].data();
  for (size_t i = 0; i < outputs.size(); ++i) buses.outputs[i] = outputs[i].data();

  StereoSignal result;
  for (size_t start = 0; start < signal.size(); start += kBlockSize) {
    Load(voices[bus], signal, start);
    rack_.dsp().RunBlock(buses);
    // The first two outputs are kept as the left and right of output A, and the other two are
    // dropped.
    Append(result, outputs[0], outputs[1]);
  }
  return result;
}

StereoSignal RackRig::RunUnit(fx::EffectUnit unit, const Signal& left, const Signal& right) {
  fx::ProgramSlot& slot = rack_.dsp().slot(unit);
  StereoSignal result;
  // The left signal sets the length: a shorter right one is padded with zeros, and a longer one is
  // cut off.
  for (size_t start = 0; start < left.size(); start += kBlockSize) {
    Load(slot.buffers().in[0], left, start);
    Load(slot.buffers().in[1], right, start);
    rack_.dsp().memory().StartBlock();
    slot.Run();
    rack_.dsp().memory().FinishBlock();
    Append(result, slot.buffers().out[0], slot.buffers().out[1]);
  }
  // The slot's buffers outlast this call, and the unit would take the last block in again at the
  // next RunBlock.
  slot.buffers().in = {};
  return result;
}

// The engine runs a tick that nothing follows on the audio thread, so there it must not wait.
void RackRig::ClockTick() {
  rack_.timing().AdvanceClock();
  // A rack that follows the clock may wait in its tick. Otherwise the tick runs under the audio
  // thread flag.
  if (rack_.FollowsClock()) return rack_.TempoSyncTick();
  AsAudioThread([&] { rack_.TempoSyncTick(); });
}

void RackRig::ClockRestart() {
  rack_.timing().RestartClock();
  rack_.TempoSyncRestart();
}

bool RackRig::Yield() {
  if (onAudioThread_) {
    ADD_FAILURE() << "A wait for the DSP on the audio thread";
    return false;
  }
  ++blocksWaited_;
  if (waitUnit_) {
    // The unit takes its input before the mixer writes the next.
    fx::SlotBuffers& buffers = rack_.dsp().slot(*waitUnit_).buffers();
    for (fx::Block& channel : buffers.in) Load(channel, waitSignal_, waitPlayed_);
    // Moves on even past the end of the signal, from where Load supplies silence.
    waitPlayed_ += kBlockSize;
  }
  // Signal(kBlockSize) is one block of zeros, so exactly one block is rendered per call, and
  // onWait hears it afterwards.
  const StereoSignal out = Mix(0, Signal(kBlockSize));
  if (onWait) onWait(out);
  return true;
}

void RackRig::PlayWhileWaiting(fx::EffectUnit unit, Signal signal) {
  waitUnit_ = unit;
  waitSignal_ = std::move(signal);
  waitPlayed_ = 0;
}

EffectRig::EffectRig(EffectFamily family, int type, const Settings& settings) : family_(family), unit_(UnitOf(family)) {
  SetType(type, settings);
}

void EffectRig::SetType(int type, const Settings& settings) {
  // Must be set before run() is called, since run() looks up the parameters of type_.
  type_ = type;
  values_.clear();
  for (int param = run().first; param <= run().Last(); ++param) {
    values_.push_back(SoundParamTable.TypedDesc(param).defaultValue);
  }
  // Defaults and settings arrive in a single Apply, so the unit doesn't pass through the plain
  // defaults first.
  Set(settings);
}

void EffectRig::Set(const Settings& settings) {
  for (const auto& [param, value] : settings) {
    // A failed ASSERT returns from this function, so a bad setting keeps Apply from being called
    // at all.
    ASSERT_TRUE(run().Holds(param)) << param << " is not a parameter of type " << type_;
    const ParamDescExt& range = SoundParamTable.TypedDesc(param);
    ASSERT_TRUE(value >= range.minimum && value <= range.maximum) << value << " is out of range for " << param;
    values_[param - run().first] = static_cast<int16_t>(value);
  }
  // The sound units are counted from kMfx0, so its index is taken off.
  rack().soundUnits()[Index(unit_) - Index(fx::EffectUnit::kMfx0)]->Apply(type_, values_);
}

void EffectRig::SetTempo(int tempo) {
  AsAudioThread([&] { rack().SetTempo(tempo); });
}

double EffectRig::GainAt(double hertz, double level) {
  const Signal out = Run(Sine(hertz, level, 0.4)).left;
  // Only the second half is measured, once the effect's start-up has passed.
  return Decibels(AmplitudeAt(Between(out, 0.2, 0.4), hertz) / level);
}

void MfxRig::Control(int control, int amount) {
  // The other controls keep their last amounts, as the four are handed over together.
  amounts_[control] = static_cast<int16_t>(amount);
  AsAudioThread([&] {
    if (rack().mfx(0).TakeControlValues(amounts_)) rack().mfx(0).ApplySlotControlAmounts();
  });
}

}  // namespace qvl::test
