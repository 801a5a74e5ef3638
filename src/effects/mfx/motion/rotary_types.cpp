/*
 * Loads two rotary speaker programs and turns their parameters into words. The base class loads
 * the starts of the delay lines, selects the program and works the ramp switches. Each type writes
 * its fixed set in Setup and turns the ramps off, then ends each ApplyChanges by turning them on.
 * All speeds of a type are written by its WriteSpeeds, because they depend on several parameters
 * at once: the speed switch, the slow and fast speeds and, in the second type, the brake.
 */
#include "effects/dsp/coef_lists.h"
#include "effects/mfx/mfx_prm.h"
#include "effects/mfx/motion/rotary.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::rotary {
namespace {

// A new type starts at its speed: the ramps are off until the first values have run for a block.
class RotaryPrm : public CMfxPrm {
 protected:
  RotaryPrm(const MfxSite& site, CoefList<2> rampSwitches) : CMfxPrm(site), rampSwitches_(rampSwitches) {}

  void LoadProgram(MfxProgramId id) const {
    // The fixed sets name these address words, so the starts of the lines have to be in them
    // before a set is written. The set of rot names the first two, that of nqrot all three.
    dsp().LoadAddressWords({{kLineWords[0], kLines[0]}, {kLineWords[1], kLines[1]}, {kLineWords[2], kLines[2]}});
    SelectProgram(id);
  }

  // The wait comes before the switch, so that the words written so far run for a block under the
  // old setting. Without it the ramps could come on before the first speeds have taken hold, and a
  // new type would glide to its speed.
  void SwitchRampsAfterABlock(bool on) const {
    timing().WaitDspSettle(1);
    for (int coef : rampSwitches_) dsp().WriteCoefSwitch(coef, on);
  }

 private:
  const CoefList<2> rampSwitches_;
};

}  // namespace

namespace rot {
namespace {

// Joined makes a flat list of 5 + 3 + 1 + 1 + 2 + 2 + 2 + 1 = 17 numbers, coefficients and address
// words together. Nothing but its place tells what a number is for, so the order has to stay as
// WriteRotarySet expects it.
constexpr CoefList<17> kFixedSet = Joined(kHornBand, kRotorBand, kLineWords[0], kLineWords[1], kHorn.fixedTaps,
                                          kRotor.fixedTaps, kHornDoppler, kRotorDoppler);

class CMfxROTPrm final : public RotaryPrm {
 public:
  explicit CMfxROTPrm(const MfxSite& site) : RotaryPrm(site, {kHorn.rampOn, kRotor.rampOn}) {}

  void Setup() override {
    LoadProgram(MfxProgramId::kRot);
    dsp().WriteRotarySet(kFixedSet);
    SwitchRampsAfterABlock(false);
    BindDestination(kToSpeed, EMEFX_ROT_SPEED);
    BindDestination(kToLevel, EMEFX_ROT_LEVEL);
  }

 private:
  enum Destination { kToSpeed = 1, kToLevel };

  void ApplyChanges() override {
    // WriteSpeeds also reads these four parameters, so a change of one of them has to write the
    // speeds again even if the switch has not moved.
    UpdateDestination(kToSpeed, EMEFX_ROT_WF_SLOW_SPEED, EMEFX_ROT_WF_FAST_SPEED, EMEFX_ROT_TW_SLOW_SPEED,
                      EMEFX_ROT_TW_FAST_SPEED);
    if (Changed(EMEFX_ROT_WF_ACCEL)) dsp().WriteRateStepPair(kRotor.acceleration, Value(EMEFX_ROT_WF_ACCEL));
    if (Changed(EMEFX_ROT_TW_ACCEL)) dsp().WriteRateStepPair(kHorn.acceleration, Value(EMEFX_ROT_TW_ACCEL));
    ApplyLevel(EMEFX_ROT_WF_LEVEL, {kRotor.level});
    ApplyLevel(EMEFX_ROT_TW_LEVEL, {kHorn.level});
    if (Changed(EMEFX_ROT_SEPA)) {
      // The program computes the swing as triangle * depth + floor, so the two words belong
      // together and are set from the one parameter.
      for (int side : {0, 1}) dsp().WriteCoefLevelPair(kSwingDepth[side], kSwingFloor[side], Value(EMEFX_ROT_SEPA));
    }
    UpdateDestination(kToLevel);
    SwitchRampsAfterABlock(true);
  }

  void WriteDestination(int destination, int value) override {
    switch (destination) {
      // 0 is slow and anything else is fast. A control cannot hold a speed in between; the glide
      // from one to the other is left to the ramps in the program.
      case kToSpeed: return WriteSpeeds(value != 0);
      case kToLevel: return dsp().WriteCoefLevel(kLevel, value);
    }
  }

  void WriteSpeeds(bool fast) const {
    dsp().WriteLfoRate(kRotor.speed, Value(fast ? EMEFX_ROT_WF_FAST_SPEED : EMEFX_ROT_WF_SLOW_SPEED));
    dsp().WriteLfoRate(kHorn.speed, Value(fast ? EMEFX_ROT_TW_FAST_SPEED : EMEFX_ROT_TW_SLOW_SPEED));
  }
};

}  // namespace
}  // namespace rot

namespace nqrot {
namespace {

// One low cut and four biquads of five words each make 1 + 4 * 5 = 21.
constexpr CoefList<21> VoicingOf(const Element& element) {
  return Joined(element.lowCut, element.Section(0), element.Section(1), element.Section(2), element.Section(3));
}

// The order counts here too, and the length is 1 + 21 + 21 + 3 + 2 + 2 + 2 + 1 + 1 = 54.
constexpr CoefList<54> kFixedSet = Joined(kCrossover, VoicingOf(kHorn), VoicingOf(kRotor), kLineWords, kHorn.fixedTaps,
                                          kRotor.fixedTaps, kHornDoppler, kRotorDoppler, kTickRate);

// The mix words alternate between the left and the right output: 353, 366, 354, 367.
constexpr CoefList<6> kSpreadSet = {kRightDopplerPhase, kRightSwingPhase, kHornsToLeft[0],
                                    kHornsToRight[0],   kHornsToLeft[1],  kHornsToRight[1]};

// The parameters of the horn, or of the rotor.
struct ElementParams {
  Element coefs;
  int slow, fast, speedUp, slowDown, level;
};
constexpr ElementParams kElements[] = {
    {kRotor, EMEFX_NQROT_WF_SLOW_SPEED, EMEFX_NQROT_WF_FAST_SPEED, EMEFX_NQROT_WF_TRANS_UP, EMEFX_NQROT_WF_TRANS_DW,
     EMEFX_NQROT_WF_LEVEL},
    {kHorn, EMEFX_NQROT_TW_SLOW_SPEED, EMEFX_NQROT_TW_FAST_SPEED, EMEFX_NQROT_TW_TRANS_UP, EMEFX_NQROT_TW_TRANS_DW,
     EMEFX_NQROT_TW_LEVEL},
};

class CMfxNQROTPrm final : public RotaryPrm {
 public:
  explicit CMfxNQROTPrm(const MfxSite& site) : RotaryPrm(site, {kHorn.rampOn, kRotor.rampOn}) {}

  void Setup() override {
    LoadProgram(MfxProgramId::kNqrot);
    dsp().WriteRotarySetB(kFixedSet);
    SwitchRampsAfterABlock(false);
    BindDestination(kToSpeed, EMEFX_NQROT_SPEED);
    BindDestination(kToBrake, EMEFX_NQROT_BRAKE);
    BindDestination(kToLevel, EMEFX_NQROT_LEVEL);
  }

 private:
  enum Destination { kToSpeed = 1, kToBrake, kToLevel };

  void ApplyChanges() override {
    UpdateDestination(kToBrake);
    for (const ElementParams& element : kElements) {
      // Each pass watches the speeds of one element, but WriteSpeeds always writes both.
      UpdateDestination(kToSpeed, element.slow, element.fast);
      // Speeding up and slowing down have a word each, where rot has one acceleration for both.
      if (Changed(element.speedUp)) dsp().WriteCoefFreqSteps(element.coefs.speedUp, Value(element.speedUp));
      if (Changed(element.slowDown)) dsp().WriteCoefFreqSteps(element.coefs.slowDown, Value(element.slowDown));
      ApplyLevel(element.level, {element.coefs.level});
    }
    if (Changed(EMEFX_NQROT_SPREAD)) dsp().WriteRotaryMixRow(kSpreadSet, Value(EMEFX_NQROT_SPREAD));
    ApplyEq(EMEFX_NQROT_EQ_LO, EMEFX_NQROT_EQ_HI, kOutputEq);
    UpdateDestination(kToLevel);
    SwitchRampsAfterABlock(true);
  }

  void WriteDestination(int destination, int value) override {
    switch (destination) {
      case kToSpeed:
      // The value passed in is only half of the answer, so both destinations are computed afresh.
      // A change of speed under the brake still writes 0, and when the brake is released the speed
      // chosen by then is written.
      case kToBrake: return WriteSpeeds(Compute(kToSpeed) != 0, Compute(kToBrake) != 0);
      case kToLevel: return dsp().WriteCoefLevel(kLevel, value);
    }
  }

  void WriteSpeeds(bool fast, bool brake) const {
    for (const ElementParams& element : kElements) {
      dsp().WriteLfoRate(element.coefs.speed, brake ? 0 : Value(fast ? element.fast : element.slow));
    }
  }
};

}  // namespace
}  // namespace nqrot

void AddTypes(MfxRegistry& registry) {
  registry.AddType<rot::CMfxROTPrm>(EMEFX_TYPE_ROT);
  registry.AddType<nqrot::CMfxNQROTPrm>(EMEFX_TYPE_NQROT);
}

}  // namespace qvl::fx::rotary
