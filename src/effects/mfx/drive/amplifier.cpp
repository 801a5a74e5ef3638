/*
 * Models a guitar amplifier and its speaker on a mono mix of the input, one sample at a time.
 * Input filters, a tone stack, a presence control, a drive, a master volume and power filters run
 * in a fixed order, while the mixers between them decide which one feeds which. The drive's output
 * is kept for the next sample, so that it can also feed the tone stack, which runs earlier. The
 * stages share the coefficients of one TrqDspSim and read them anew for each sample, so a setting
 * can change while sound runs.
 */
#include "effects/mfx/drive/amplifier.h"

#include "effects/mfx/drive/family.h"
#include "effects/mfx/drive/headroom.h"
#include "effects/mfx/mfx_program.h"

namespace qvl::fx::drive {
namespace {

using namespace amplifier;

// A signed byte as a fraction of 128: 127 gives 0.992, so no positive byte quite reaches one.
constexpr double Byte(int byte) { return byte / 128.0; }

// The base of the amplifier's stages.
class Stage {
 protected:
  // Each word with the value that it holds until the type writes it.
  Stage(TrqDspSim& dsp, std::initializer_list<CoefDefault> words) : dsp_(dsp) {
    for (const auto& [index, value] : words) dsp.BindCoef(index, value);
  }

  double coef(int index) const { return dsp_.coef(index); }
  // A product that clips on its own, before it is added to anything.
  double Term(double factor, int index, double x) const { return Saturate(factor * coef(index) * x); }
  FirstOrder Section(SectionCoefs coefs, SectionValues defaults) const { return {dsp_, coefs, defaults}; }

  // It belongs to the base, which is built first, so the member initialisers of the derived stages
  // can already use it and Section.
  TrqDspSim& dsp_;
};

class InputStage : Stage {
 public:
  explicit InputStage(TrqDspSim& dsp)
      : Stage(dsp, {{kThirdInput.b0, Byte(127)},
                    {kThirdInput.b1, 0},
                    {kThirdInput.a1, 0},
                    {kThirdInput.a2, 0},
                    {kGainFilter.b0, 0.25},
                    {kGainFilter.b1, -0.25},
                    {kGainFilter.a1, Byte(127)}}) {}

  double Run(double in) {
    // Taken before second_ runs again, since the third filter needs its previous input as well as
    // the new one.
    const double previous = second_.output();
    const double x = second_.Run(first_.Run(Saturate(2 * in)));
    // The a1 word counts double, so the feedback from the last output can exceed one, as a
    // resonance at a low frequency needs.
    const double third = coef(kThirdInput.b0) * x + coef(kThirdInput.b1) * previous + coef(kThirdInput.a2) * third_[1] +
                         Term(2, kThirdInput.a1, third_[0]);
    // With the defaults, the factor of 4 turns 0.25 and -0.25 into 1 and -1, so a steady offset
    // cancels and only changes pass. third_[0] must still be the previous value here, so the
    // history shifts afterwards.
    const double out =
        Term(4, kGainFilter.b0, third) + Term(4, kGainFilter.b1, third_[0]) + coef(kGainFilter.a1) * output_;
    third_ = {dsp_.Noisy(third), third_[0]};
    output_ = dsp_.Noisy(out);
    return out;
  }

 private:
  FirstOrder first_ = Section(kFirstInput, {Byte(127), 0, 0});
  FirstOrder second_ = Section(kSecondInput, {Byte(127), 0, 0});
  std::array<double, 2> third_{};
  double output_ = 0;
};

// Like a passive stack, it loses some 20 dB in the middle, and its controls act on each other.
class ToneStack : Stage {
 public:
  explicit ToneStack(TrqDspSim& dsp)
      : Stage(dsp, {{kFlatWeight, Byte(14)},
                    {kBassWeight, 0.75},
                    {kBodyWeight, 0.75},
                    {kTrebleWeight, 0.75},
                    {kMiddle.up, Byte(127)},
                    {kMiddle.down, 0},
                    {kMiddleInBass, Byte(127)},
                    {kBass.up, 0},
                    {kBass.down, Byte(127)},
                    {kTreble.up, 0},
                    {kTreble.down, Byte(127)}}) {}

  // The filters run whatever their weights are, so their states are current when a control moves.
  // With the defaults only the flat path is heard: 14/128 times 127/128 three times is about
  // 0.107, or 19 dB down.
  double Run(double x) {
    const double full = coef(kMiddleInBass) * Saturate(middle_.Run(x)) + coef(kBassWeight) * Saturate(bass_.Run(x));
    const double lean = coef(kMiddle.down) * scoop_.Run(x) + coef(kMiddle.up) * (coef(kFlatWeight) * x);
    const double dark = lean * coef(kBass.down) + coef(kBass.up) * full;
    // The body is filtered from the signal that the middle and bass controls have already shaped,
    // so they still act with the treble fully up.
    const double bright = coef(kBodyWeight) * body_.Run(dark) + coef(kTrebleWeight) * treble_.Run(Saturate(x));
    return coef(kTreble.down) * Saturate(dark) + coef(kTreble.up) * bright;
  }

 private:
  FirstOrder bass_ = Section(kBassFilter, {Q15(128), Q15(128), Byte(127)});
  FirstOrder middle_ = Section(kMiddleFilter, {Byte(14), -Byte(14), Byte(127)});
  FirstOrder scoop_ = Section(kScoopFilter, {Byte(1), 0, 0});
  FirstOrder body_ = Section(kBodyFilter, {Byte(26), Byte(26), Byte(76)});
  FirstOrder treble_ = Section(kTrebleFilter, {Byte(102), -Byte(102), Byte(76)});
};

// The volume control, and then a soft clip beside a hard one that snaps to a square wave.
class DriveStage : Stage {
 public:
  explicit DriveStage(TrqDspSim& dsp)
      : Stage(dsp, {{kBright, 0},
                    {kSoftGain, -1},
                    {kHardGain, -1},
                    {kPreviousHardGain, -1},
                    {kSwitchScale, Byte(4)},
                    {kSoftWeight, Byte(30)},
                    {kPreviousSoftWeight, Byte(30)},
                    {kHardWeight, Byte(60)}}) {}

  double Run(double x) {
    // Read before the bright filter runs, this is still the previous x. That keeps the clean part
    // in step with the clipped one, which also works on the previous sample.
    const double clean = Saturate(16 * cleanBlend_.Follow() * brightFilter_.input());
    const double bright = Term(16, kBright, Saturate(2 * brightDrive_.Follow() * brightFilter_.Run(x)));
    const double plain = Saturate(16 * volumeDrive_.Follow() * Saturate(x)) * volumeScale_.Follow();

    // The default gain is -1, and so are the default soft and hard gains behind it, so the two
    // inversions cancel and the clipped sound comes out upright.
    const double driven = Saturate(4 * clipGain_.Follow() * volume_[0]);
    const double hard = Shape(Switch(driven));
    const double soft = Shape(Term(16, kSoftGain, Saturate(2 * driven)));
    // Equal weights on this soft value and the last one average the two, which softens the highs.
    // The default weights add up to 120/128, just below full scale.
    const double clipped = coef(kPreviousSoftWeight) * soft_ + coef(kSoftWeight) * soft + coef(kHardWeight) * hard;

    // Stored only after the clipping above has used the old values, so the clippers run one sample
    // behind the volume.
    volume_ = {Saturate((bright + plain) * kDriveInputGain), volume_[0]};
    driven_ = driven;
    soft_ = soft;
    return clipped * kDriveOutputGain + clean;
  }

 private:
  double Switch(double driven) {
    const double average = 0.5 * volume_[1] + 0.5 * volume_[0];
    // With the defaults the limit is 16 * 4/128 * 2/128 = 1/128. An average of the last two volume
    // samples that reaches it snaps to full scale with its own sign; a smaller one gets the plain
    // gain below.
    if (std::abs(average) >= Term(16, kSwitchScale, switchPoint_.Follow())) return average < 0 ? -1 : 2 * dsp_.half();
    return Saturate(Term(16, kHardGain, driven) + Term(16, kPreviousHardGain, driven_));
  }

  // A gain of 1.75 up to a quarter, which then falls so that 1 gives 1.
  static double Shape(double x) { return Saturate(2 * x * (0.875 - 0.5 * std::max(std::abs(x) - 0.25, 0.0))); }

  Smoother volumeDrive_{dsp_, kVolumeDrive, Byte(13)};
  Smoother volumeScale_{dsp_, kVolumeScale, Byte(127)};
  Smoother clipGain_{dsp_, kClipGain, -1};
  Smoother switchPoint_{dsp_, kSwitchPoint, Byte(2)};
  Smoother cleanBlend_{dsp_, kCleanBlend};
  Smoother brightDrive_{dsp_, kBrightDrive, Byte(33)};
  FirstOrder brightFilter_ = Section(kBrightFilter, {Byte(93), -Byte(93), Byte(59)});
  std::array<double, 2> volume_{};  // One and two samples ago.
  double driven_ = 0;
  double soft_ = 0;
};

// The master volume, and the dip in the middle that follows it.
class MasterStage : Stage {
 public:
  explicit MasterStage(TrqDspSim& dsp) : Stage(dsp, {}) {}

  double Run(double x) {
    // Uses the value from the previous sample, before the offset filter below moves on.
    const double level = master_.Follow() * blocked_;
    blocked_ = dsp_.Noisy(Saturate(x) - input_ + Q15(32512) * blocked_);
    input_ = dsp_.Noisy(x);
    // This shelf passes lows at 0.375 and highs at about 0.7; the next passes lows at 3 and highs
    // at about 0.9. Doubled, the pair gives 2.25 at the bottom, about 1.25 at the top and some
    // 0.67 in between.
    const double lifted = highShelf_.Run(level, {Q15(21760), Q15(-18688), 0.75}, LastTerm::kPreviousInput);
    return Saturate(2 * lowShelf_.Run(lifted, {Q15(29440), -0.875, Q15(32512)}));
  }

 private:
  double input_ = 0;
  double blocked_ = 0;
  Smoother master_{dsp_, kMaster, 0.75};
  SectionState highShelf_{dsp_};
  SectionState lowShelf_{dsp_};
};

// With the defaults the tone stack comes first: input to tone, tone to presence and drive to power
// have a gain of 1 each, and presence to drive 16 * 2/128 = 0.25. The other paths are at zero.
class Amplifier : Stage {
 public:
  explicit Amplifier(TrqDspSim& dsp)
      : Stage(dsp, {{kInputToTone, 0.5},
                    {kDrivenToTone, 0},
                    {kToneToPresence, 0.25},
                    {kInputToPresence, 0},
                    {kDrivenToPresence, 0},
                    {kPresence, 0},
                    {kPresenceToDrive, Byte(2)},
                    {kInputToDrive, 0},
                    {kToneToDrive, 0},
                    {kDrivenToPower, 0.5},
                    {kPresenceToPower, 0},
                    {kToneToPower, 0},
                    {kPowerWeight, 0.5}}) {}

  double Run(double in) {
    const double input = input_.Run(in);
    // driven_ is still the previous sample's output here and in the presence mix. That delay is
    // what allows the drive to come before the tone stack without a loop inside one sample.
    const double tone = tone_.Run(Term(2, kInputToTone, input) + Term(2, kDrivenToTone, driven_));
    const double presence = Presence(Term(2, kDrivenToPresence, driven_) +
                                     (Term(2, kInputToPresence, Saturate(input)) + Term(4, kToneToPresence, tone)));
    driven_ = master_.Run(drive_.Run(Term(16, kInputToDrive, Saturate(input)) + Term(16, kPresenceToDrive, presence) +
                                     Term(16, kToneToDrive, Saturate(tone))));
    // By now driven_ holds this sample's output, so a drive that goes straight to the power
    // filters adds no such delay.
    const double power = Term(2, kToneToPower, Saturate(tone)) + Term(2, kDrivenToPower, driven_) +
                         Term(2, kPresenceToPower, Saturate(presence));
    powerBiquad_.RunScaled(secondPower_.Run(firstPower_.Run(power)), 2);
    constexpr double kOutputScale = 0.5;
    return 2 * fade_.Follow() * ((coef(kPowerWeight) * powerBiquad_.output()) * kOutputScale);
  }

 private:
  // Only the two parts are clipped, not their sum, so the result can exceed full scale and the
  // power mix clips it again. A negative presence word takes the filtered band away instead of
  // adding it.
  double Presence(double x) { return Saturate(x) + Term(16, kPresence, presenceFilter_.Run(x)); }

  InputStage input_{dsp_};
  ToneStack tone_{dsp_};
  FirstOrder presenceFilter_ = Section(kPresenceFilter, {Byte(26), -Byte(26), Byte(28)});
  DriveStage drive_{dsp_};
  MasterStage master_{dsp_};
  double driven_ = 0;
  FirstOrder firstPower_ = Section(kFirstPower, {Byte(127), -Byte(126), Byte(125)});
  FirstOrder secondPower_ = Section(kSecondPower, {Byte(97), -Byte(73), Byte(111)});
  Biquad powerBiquad_{dsp_, kPowerBiquad, 2, {.b0 = 0.5}};
  Smoother fade_{dsp_, kFade};
};

class CDSP_mfx_gampsim final : public CInternalMfx<CDSP_mfx_gampsim> {
 public:
  explicit CDSP_mfx_gampsim(const ProgramSite& site) : CInternalMfx(site) {
    for (int index : {kAmplifierOn, kAmplifierOff, kDirectLevel, kSpeakerOn, kSpeakerOff}) BindCoef(index);
    BindCoef(kMicrophoneLevel, Byte(127));
  }

  Stereo Tick(Stereo in) {
    const double mono = half() * (in.left + in.right);
    // The words count double, so 0.5 passes a signal unchanged. The amplifier runs even when its
    // weight is zero, which keeps its filters and glides going.
    const double direct = Saturate(2 * coef(kAmplifierOn) * amplifier_.Run(mono) + 2 * coef(kAmplifierOff) * mono);
    // Holds the speaker's output within a quarter of full scale, without changing its gain below
    // that.
    const double heard = Saturate(4 * speaker_.Run(direct)) / 4;
    const double room = coef(kMicrophoneLevel) * heard + coef(kDirectLevel) * direct;
    return pan_.Run((2 * coef(kSpeakerOn) * room + 2 * coef(kSpeakerOff) * direct) * level_.Follow());
  }

 private:
  Amplifier amplifier_{*this};
  Speaker speaker_{*this, kSpeaker, kLowDcBlocker};
  Smoother level_{*this, kLevel, kUnity};
  SmoothedPan pan_{*this, kPan, Byte(94)};
};

}  // namespace

void AddAmplifierProgram(MfxRegistry& registry) { registry.AddProgram<CDSP_mfx_gampsim>(MfxProgramId::kGampsim); }

}  // namespace qvl::fx::drive
