#include "effects/mfx/mfx_program.h"
#include "effects/mfx/motion/rotary.h"

namespace qvl::fx::rotary::nqrot {
namespace {

constexpr int kRotorLine = kLines[2];

constexpr CoefDefault kDefaults[] = {
    {kCrossover, 0},         {kHorn.lowCut, Q15(934)},   {kRotor.lowCut, Q15(234)}, {kTickRate, Q15(372)},
    {kRightDopplerPhase, 0}, {kRightSwingPhase, -0.5},   {kHornsToLeft[0], kUnity}, {kHornsToLeft[1], 0},
    {kHornsToRight[0], 0},   {kHornsToRight[1], kUnity},
};

constexpr AddressDefault kDefaultTaps[] = {
    {kHorn.fixedTaps[0], kLines[0] + 126},
    {kHorn.fixedTaps[1], kLines[1] + 126},
    {kRotor.fixedTaps[0], kRotorLine + 30},
    {kRotor.fixedTaps[1], kRotorLine + 30},
};

// The words of a section that are written halved. Their terms saturate on their own, which colours loud notes.
struct Halved {
  bool b0 = false, b1 = false, a1 = false;
};
using SectionForms = std::array<Halved, 4>;
constexpr SectionForms kHornForms = {{{.a1 = true}, {.a1 = true}, {.a1 = true}, {.b1 = true, .a1 = true}}};
constexpr SectionForms kRotorForms = {{{.a1 = true}, {.b0 = true, .b1 = true, .a1 = true}, {.a1 = true}, {.b0 = true}}};

// The tone of one driver: four biquads, a low cut and a level.
class Voicing {
 public:
  Voicing(TrqDspSim& dsp, const Element& element, const SectionForms& forms)
      : dsp_(dsp), element_(element), forms_(forms) {
    for (int index : CoefRun<20>(element.firstSection)) dsp.BindCoef(index);
    dsp.BindCoef(element.lowCut);
    dsp.BindCoef(element.level);
  }

  double Run(double x) {
    for (int i = 0; i < 4; ++i) {
      const BiquadCoefs coefs = element_.Section(i);
      const double y = Term(coefs.b0, x, forms_[i].b0) + Term(coefs.b1, history_[i].last, forms_[i].b1) +
                       dsp_.coef(coefs.b2) * history_[i].before + Term(coefs.a1, history_[i + 1].last, forms_[i].a1) +
                       dsp_.coef(coefs.a2) * history_[i + 1].before;
      history_[i] = {dsp_.Noisy(x), history_[i].last};
      x = y;
    }
    history_[4] = {dsp_.Noisy(x), history_[4].last};

    const double highs = x - lows_;
    lows_ = dsp_.Noisy(highs * dsp_.coef(element_.lowCut) + lows_);
    return Saturate(highs * dsp_.coef(element_.level));
  }

 private:
  struct History {
    double last = 0, before = 0;
  };

  double Term(int coef, double x, bool halved) const {
    return halved ? Saturate(2 * dsp_.coef(coef) * x) : dsp_.coef(coef) * x;
  }

  const TrqDspSim& dsp_;
  const Element element_;
  const SectionForms forms_;
  std::array<History, 5> history_;  // Of the input, and of each section's output.
  double lows_ = 0;
};

// A phase whose speed moves to its target in even steps, one at each tick.
class Motor {
 public:
  Motor(TrqDspSim& dsp, const Element& element)
      : target_(dsp, element.speed),
        speedUp_(dsp.BindCoef(element.speedUp)),
        slowDown_(dsp.BindCoef(element.slowDown)),
        rampOn_(dsp.BindCoef(element.rampOn)) {}

  double Next(bool tick) {
    const double target = target_.Get();
    if (rampOn_ == 0) {
      speed_ = target;
    } else if (tick) {
      speed_ = std::min(std::max(target, speed_ - slowDown_ / 256), speed_ + speedUp_ / 256);
    }
    return phase_ = WrapUnit(phase_ + speed_ / 256);
  }

 private:
  WideValue target_;
  const double& speedUp_;
  const double& slowDown_;
  const double& rampOn_;
  double speed_ = 0;
  double phase_ = 0;
};

// What one microphone hears of a source that goes round: a moving tap, and a gain. Both lag the phase by a sample.
class Microphone {
 public:
  struct Place {
    std::array<int, 2> nearest;  // The tap's address at its shortest, as the terms that are added to the sweep in turn.
    int depthCoef;
    double swingDepth, swingFloor;
  };
  struct Pickup {
    double signal, gain;
  };

  Microphone(TrqDspSim& dsp, Place place) : place_(place), depth_(dsp.BindCoef(place.depthCoef)), tap_(dsp) {}

  Pickup Run(double phase, double dopplerOffset, double swingOffset) {
    const double t = std::exchange(triangle_, 2 * (Triangle(WrapUnit(phase + 0.5), dopplerOffset) - 0.5));
    const double sine = Saturate(0.75 * t - 0.25 * t * t * t + 0.5);
    const double swing = std::exchange(swing_, Triangle(phase, swingOffset) * place_.swingDepth);
    return {tap_.Read(sine * depth_ / 256 + WordsToPosition(place_.nearest[0]) + WordsToPosition(place_.nearest[1])),
            swing + place_.swingFloor};
  }

 private:
  const Place place_;
  const double& depth_;
  InterpolatedTap tap_;
  double triangle_ = 0;
  double swing_ = 0;
};

// The organ's cabinet. The horn has a line for each microphone, and each tap feeds the other line; the rotor's tap
// feeds its own.
class CDSP_mfx_nqrot final : public CInternalMfx<CDSP_mfx_nqrot> {
 public:
  explicit CDSP_mfx_nqrot(const ProgramSite& site) : CInternalMfx(site) {
    Declare(kDefaults);
    DeclareAddresses(kDefaultTaps);
  }

  Stereo Tick(Stereo in) {
    const double highs = Mono(in) - lows_;
    const double lows = highs * coef(kCrossover) + lows_;
    lows_ = Noisy(lows);
    const double horn = hornVoicing_.Run(Saturate(highs));
    const double rotor = rotorVoicing_.Run(Saturate(lows));

    const bool tick = MotorTick();
    const double hornPhase = hornMotor_.Next(tick);
    const auto left = leftMicrophone_.Run(hornPhase, 0, 0.5);
    const auto right = rightMicrophone_.Run(hornPhase, coef(kRightDopplerPhase), coef(kRightSwingPhase));
    const auto bass = rotorMicrophone_.Run(rotorMotor_.Next(tick), 0, 0);

    const Stereo horns = {HornSignal(0, left, horn), HornSignal(1, right, horn)};
    const Stereo out = {leftEq_.Run(Mix(0, kHornsToLeft, horns, bass), {.high = LastTerm::kInput}),
                        rightEq_.Run(Mix(1, kHornsToRight, horns, bass), {LastTerm::kPreviousInput, LastTerm::kInput})};

    WriteDelay(kLines[0], Noisy(right.signal * kHornFeedback + horn));
    WriteDelay(kLines[1], Noisy(left.signal * kHornFeedback + horn));
    WriteDelay(kRotorLine, Noisy(bass.signal * 0.5 + rotor));
    return out * level_.Follow();
  }

 private:
  static constexpr double kHornFeedback = Q15(9728);

  // About 250 a second.
  bool MotorTick() {
    tickPhase_ += coef(kTickRate);
    if (tickPhase_ < 1) return false;
    tickPhase_ = -1;
    return true;
  }

  double HornSignal(int side, Microphone::Pickup pickup, double direct) const {
    return Saturate((pickup.signal + ReadTap(kHorn.fixedTaps[side]) * Q15(6656) + direct * kUnity) * pickup.gain);
  }

  double Mix(int side, const CoefList<2>& hornWeights, Stereo horns, Microphone::Pickup bass) const {
    return horns.right * coef(hornWeights[1]) + horns.left * coef(hornWeights[0]) +
           bass.gain * bass.signal * Q15(26214) + ReadTap(kRotor.fixedTaps[side]) * Q15(15728);
  }

  Voicing hornVoicing_{*this, kHorn, kHornForms};
  Voicing rotorVoicing_{*this, kRotor, kRotorForms};
  Motor hornMotor_{*this, kHorn};
  Motor rotorMotor_{*this, kRotor};
  Microphone leftMicrophone_{*this, {{kLines[0] + 72, 0}, kHornDoppler[0], Q15(19661), 0.375}};
  Microphone rightMicrophone_{*this, {{kLines[1] + 72, 0}, kHornDoppler[1], Q15(19661), 0.375}};
  Microphone rotorMicrophone_{*this, {{6, kRotorLine}, kRotorDoppler, 0.5, 0.5}};
  ShelfPair leftEq_{*this, kOutputEq.left};
  ShelfPair rightEq_{*this, kOutputEq.right};
  Smoother level_{*this, kLevel};
  double lows_ = 0;
  double tickPhase_ = 0;
};

}  // namespace

void AddProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_nqrot>(MfxProgramId::kNqrot); }

}  // namespace qvl::fx::rotary::nqrot
