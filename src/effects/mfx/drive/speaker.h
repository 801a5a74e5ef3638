// A loudspeaker and its microphone: an effect of its own, and the end of the amplifier.
#pragma once

#include "effects/dsp/coef_lists.h"
#include "effects/mfx/drive/cabinet.h"
#include "effects/writers/curves.h"

namespace qvl::fx::drive {

// The more of the microphone's band is taken away, the farther off it sounds.
inline constexpr Table<3> kMicrophonePositions = {{0, -16384, -32512}};

struct SpeakerCoefs {
  SectionCoefs tilt;
  int cutDamping, cutFeedback, cutBandRate, cutLowRate;
  BiquadCoefs firstRollOff, secondRollOff;
  BiquadCoefs firstBiquad, secondBiquad, thirdBiquad;
  BiquadCoefs microphone;
  int position;
  Reflection::Coefs reflection;
  int level;
  int line, lineWord, tapWord;

  // As WriteFilterSetByRate16() takes them.
  constexpr CoefList<38> List() const {
    // The order is that of the writer, not of the members, and the values are matched by place, so
    // a swap would send a coefficient to the wrong filter. The position is left out because the
    // microphone setting writes it on its own.
    return Joined(tilt, firstRollOff.b0, firstRollOff.a1, firstRollOff.a2, secondRollOff.b0, microphone.b0,
                  microphone.b2, microphone.a1, microphone.a2, cutFeedback, cutBandRate, cutLowRate, cutDamping,
                  secondRollOff.a1, secondRollOff.a2, firstBiquad, secondBiquad, thirdBiquad, lineWord, tapWord,
                  reflection.direct, reflection.reflected, reflection.send, level);
  }
};

constexpr SpeakerCoefs SpeakerAt(int first, int line, int lineWord, int tapWord) {
  // The words do not lie in member order: the second roll-off has its b0 between its two feedback
  // words, and the microphone has b2 ahead of b0. One speaker reaches from first to first + 43, so
  // with first = 157 the level is word 200, and a second speaker has to start beyond that.
  return {.tilt = SectionAt(first),
          .cutDamping = first + 3,
          .cutFeedback = first + 4,
          .cutBandRate = first + 6,
          .cutLowRate = first + 8,
          .firstRollOff = {first + 9, kNoCoef, kNoCoef, first + 10, first + 11},
          .secondRollOff = {first + 13, kNoCoef, kNoCoef, first + 12, first + 14},
          .firstBiquad = BiquadAt(first + 15),
          .secondBiquad = BiquadAt(first + 20),
          .thirdBiquad = BiquadAt(first + 25),
          .microphone = {first + 31, kNoCoef, first + 30, first + 32, first + 33},
          .position = first + 35,
          .reflection = {first + 36, first + 37, first + 38},
          .level = first + 43,
          .line = line,
          .lineWord = lineWord,
          .tapWord = tapWord};
}

class Speaker {
 public:
  Speaker(TrqDspSim& dsp, const SpeakerCoefs& coefs, SectionValues dcBlocker, Store reflectionSend = Store::kPlain)
      : dsp_(dsp),
        coefs_(coefs),
        dcValues_(dcBlocker),
        reflection_(dsp, coefs.reflection, coefs.line, coefs.tapWord, reflectionSend) {
    for (int index : {coefs.cutDamping, coefs.cutFeedback, coefs.cutBandRate, coefs.cutLowRate, coefs.microphone.b2,
                      coefs.microphone.a1, coefs.microphone.a2}) {
      dsp.BindCoef(index);
    }
    dsp.BindCoef(coefs.microphone.b0, kNearlyWhole);
    // The same as the middle entry of kMicrophonePositions, -16384 / 32768.
    dsp.BindCoef(coefs.position, -0.5);
    // Undoes the factor of 4 at the input of Run() until a level is written.
    dsp.BindCoef(coefs.level, 0.25);
  }

  // It works on four times the signal, which clips there. The level word takes most of that back.
  double Run(double in) {
    // Whatever lies beyond 0.25 in either direction clips here: 0.2 becomes 0.8, but 0.3 would be
    // 1.2 and is cut.
    double x = LowCut(tilt_.Run(Saturate(4 * in)));
    x = secondRollOff_.Run(firstRollOff_.Run(x));
    x = thirdBiquad_.Run(secondBiquad_.Run(firstBiquad_.Run(x)));
    // The direct part is the third biquad's output as kept, while the band is made from the value
    // as computed. The position is zero or negative, so the band is subtracted: at 0 nothing is
    // taken away, at -32512 / 32768 about 99 % of it.
    x = thirdBiquad_.output() + coef(coefs_.position) * MicrophoneBand(x);
    return coef(coefs_.level) * dcBlocker_.Run(reflection_.Run(x), dcValues_);
  }

 private:
  double coef(int index) const { return dsp_.coef(index); }

  // A state-variable filter that returns its high output. Both feedback terms are added, so their
  // words carry the sign. The low state is built from the new band before that is stored, and with
  // the damping and feedback words at 0 the input comes out unchanged.
  double LowCut(double x) {
    const double high = x + coef(coefs_.cutDamping) * band_ + coef(coefs_.cutFeedback) * low_;
    const double band = band_ + coef(coefs_.cutBandRate) * high;
    low_ = dsp_.Noisy(low_ + coef(coefs_.cutLowRate) * band);
    band_ = dsp_.Noisy(band);
    return high;
  }

  // Unlike a Biquad's, its first feedback word is whole.
  double MicrophoneBand(double x) {
    // There is no b1 word, so inputs_[0] is not read here; it waits to become inputs_[1], the
    // input of two samples ago. Both histories move on only after y has been computed, and they
    // keep the block noise that the returned value does not have.
    const BiquadCoefs& words = coefs_.microphone;
    const double y =
        coef(words.b0) * x + coef(words.b2) * inputs_[1] + coef(words.a1) * outputs_[0] + coef(words.a2) * outputs_[1];
    inputs_ = {dsp_.Noisy(x), inputs_[0]};
    outputs_ = {dsp_.Noisy(y), outputs_[0]};
    return y;
  }

  // Until a speaker type is written the speaker passes its input nearly whole.
  static constexpr double kNearlyWhole = Q15(32512);
  static constexpr Biquad::Values kNearlyOpen = {.b0 = kNearlyWhole};
  static constexpr Biquad::Values kOpen = {.b0 = Q15(32766)};

  // These stay ahead of the filters: members are built in order of declaration, and the
  // initialisers below read dsp_ and coefs_.
  TrqDspSim& dsp_;
  const SpeakerCoefs coefs_;
  const SectionValues dcValues_;
  FirstOrder tilt_{dsp_, coefs_.tilt, kClosedSection};
  double band_ = 0, low_ = 0;
  Biquad firstRollOff_{dsp_, coefs_.firstRollOff, 1, kNearlyOpen};
  Biquad secondRollOff_{dsp_, coefs_.secondRollOff, 1, kNearlyOpen};
  Biquad firstBiquad_{dsp_, coefs_.firstBiquad, 2, kOpen};
  Biquad secondBiquad_{dsp_, coefs_.secondBiquad, 2, kOpen};
  Biquad thirdBiquad_{dsp_, coefs_.thirdBiquad, 1, {.b0 = 0.5}};
  std::array<double, 2> inputs_{}, outputs_{};
  Reflection reflection_;
  SectionState dcBlocker_{dsp_};
};

}  // namespace qvl::fx::drive
