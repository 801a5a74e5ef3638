#include "effects/mfx/mfx_program.h"
#include "effects/mfx/motion/rotary.h"

namespace qvl::fx::rotary::rot {
namespace {

constexpr int kHornLine = kLines[0];
constexpr int kRotorLine = kLines[1];
constexpr int kSpeedCreep = 187;
constexpr double kNearest = WordsToPosition(4);  // The shortest delay of a moving tap.

constexpr CoefDefault kDefaults[] = {
    {kHorn.level, 0},          {kRotor.level, 0},   {kHornDoppler[0], Q15(133)}, {kHornDoppler[1], Q15(133)},
    {kRotorDoppler, Q15(160)}, {kSwingDepth[0], 0}, {kSwingDepth[1], 0},         {kSwingFloor[0], 0},
    {kSwingFloor[1], 0},
};

constexpr AddressDefault kDefaultTaps[] = {
    {kHorn.fixedTaps[0], kHornLine + 123},
    {kHorn.fixedTaps[1], kHornLine + 901},
    {kRotor.fixedTaps[0], kRotorLine + 328},
    {kRotor.fixedTaps[1], kRotorLine + 1188},
};

// A phase whose speed approaches its target exponentially.
class Motor {
 public:
  Motor(TrqDspSim& dsp, const Element& element)
      : speed_(dsp, {element.speed, element.acceleration, kSpeedCreep, element.rampOn}, TimeGlide::Creep::kUpward) {}

  double Next() { return phase_ = WrapUnit(speed_.Next(/*scale=*/4, /*fineWeight=*/1.0 / 256) / 1024 + phase_); }

 private:
  TimeGlide speed_;
  double phase_ = 0;
};

// Each band goes into a line. Moving taps give the Doppler shift and fixed ones the cabinet's reflections; the horn
// also swings in level. There is no dry path.
class CDSP_mfx_rot final : public CInternalMfx<CDSP_mfx_rot> {
 public:
  explicit CDSP_mfx_rot(const ProgramSite& site) : CInternalMfx(site) {
    Declare(kDefaults);
    DeclareAddresses(kDefaultTaps);
  }

  Stereo Tick(Stereo in) {
    const double hornPhase = hornMotor_.Next();
    const double leftHorn = Doppler(hornPhase, 0, kHornDoppler[0]) + (kNearest + WordsToPosition(kHornLine));
    const double rightHorn = Doppler(hornPhase, -1, kHornDoppler[1]) + kNearest + WordsToPosition(kHornLine);
    const double rotorPosition = Doppler(rotorMotor_.Next(), 0, kRotorDoppler) + kNearest + WordsToPosition(kRotorLine);
    const double rotor = -1.5 * rotorTap_.Read(rotorPosition);
    const Stereo out = {Horn(0, leftHorn, Triangle(hornPhase, 0.5)) + rotor - ReadTap(kRotor.fixedTaps[0]),
                        Horn(1, rightHorn, Triangle(hornPhase, -0.5)) + rotor - ReadTap(kRotor.fixedTaps[1])};

    const double input = 0.4 * Saturate(dcCut_.Run(0.625 * in.left + 0.625 * in.right, kDcBlocker));
    WriteDelay(kHornLine, Noisy(coef(kHorn.level) * hornBand_.Run(input)));
    WriteDelay(kRotorLine, Noisy(coef(kRotor.level) * rotorBand_.Run(input)));
    return level_.Follow() * out;
  }

 private:
  // The distance to a source that goes round, drawn as a parabola. The depth word counts in quarter samples.
  double Doppler(double phase, double offset, int depth) const {
    const double turn = WrapUnit(phase + offset);
    return turn * turn * coef(depth) / 64;
  }

  double Horn(int side, double position, double triangle) {
    const double moving = hornTaps_[side].Read(position);
    const double swing = Saturate(triangle * coef(kSwingDepth[side]) + coef(kSwingFloor[side]));
    return Saturate(4 * swing * (0.5 * moving + 0.5 * ReadTap(kHorn.fixedTaps[side])));
  }

  SectionState dcCut_{*this};
  Biquad hornBand_{*this, kHornBand, /*b1Factor=*/2};
  FirstOrder rotorBand_{*this, kRotorBand, kClosedSection};
  Motor hornMotor_{*this, kHorn};
  Motor rotorMotor_{*this, kRotor};
  std::array<InterpolatedTap, 2> hornTaps_ = {InterpolatedTap(*this), InterpolatedTap(*this)};
  InterpolatedTap rotorTap_{*this};
  Smoother level_{*this, kLevel};
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_rot>(MfxProgramId::kRot); }

}  // namespace qvl::fx::rotary::rot
