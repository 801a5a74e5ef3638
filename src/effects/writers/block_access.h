#pragma once

#include <initializer_list>
#include <span>

#include "effects/dsp/block_layout.h"
#include "effects/dsp/coef_groups.h"
#include "effects/writers/driver.h"

namespace qvl::fx {

// An LFO rate: with sync = 1 one cycle to a note length, otherwise `rate` steps of 0.05 Hz.
struct LfoRate {
  int sync, rate, note;
};

// A delay time: with sync = 1 a note length of at most `limit` ms, otherwise `milliseconds`.
struct DelayTime {
  int sync, milliseconds, note, limit;
};

// The words of a reverb all-pass, which take -k, 1 - k^2 and k.
struct AllpassCoefs {
  int feedback, tap, direct;
};

// A reverb tap whose distance from its line's write address grows with the room size.
struct ScaledAddress {
  int source, destination, length;
};

// A set-up's handle on one block of the DSP: it turns parameter values into words, and local numbers into global ones.
// A value beyond a writer's range counts as the end of the range. For the effect task, under the domain lock;
// nothing here waits or allocates.
class CDspBlockAccess {
 public:
  struct AddressWord {
    int index, address;
  };

  // `tempo` is read at each tempo-synced write, in beats per minute.
  CDspBlockAccess(CWMDSPDrv& driver, const DspBlockDesc& block, const int& tempo)
      : driver_(driver), block_(block), tempo_(tempo) {}

  // Plain writes. Only the low 16 bits of a word count.
  void WriteCoef(int coef, int word) const;
  void WriteCoefs(std::span<const int> coefs, std::span<const int> words) const;
  void WriteSection(SectionCoefs coefs, const CoefList<3>& words) const;
  void WriteCoefShifted(int coef, int word, int shiftCode) const;
  void WriteDelayAddress(int index, int address) const;
  void CopyAddressWithOffset(int destination, int source, int offset) const;
  // Gives the address words that copies read from; the block's other words become 0. The program sees none of this.
  void LoadAddressWords(std::span<const AddressWord> words) const;
  void LoadAddressWords(std::initializer_list<AddressWord> words) const;

  // The mixer's smoothed words.
  void WriteParamLevel(int word, int level) const;
  void WriteParamSwitch(int word, bool on) const;

  // Switches: 0.5 for on, 0 for off.
  void WriteCoefZero(int coef) const;
  void WriteCoefHalf(int coef) const;
  void WriteCoefSwitch(int coef, bool on) const;
  void WriteCoefSwitchPair(int whenOn, int whenOff, bool on) const;
  void WriteOneHot(std::span<const int> coefs, int choice) const;  // All off but the chosen one, if there is one.
  void WriteCoefPolarity(int coef, bool inverted) const;
  void WriteRateCoefSwitch(int fade, int direction) const;  // 0 fades to tap A, 1 to tap B.
  void WriteFourWaySwitch(const CoefList<4>& coefs, int state) const;
  void WriteSwitchedPairFromTable(int first, int second, int state, int value) const;

  // One value through a curve. The range is 0 to 127 unless stated.
  void WriteCoefLevel(int coef, int value) const;
  void WriteCoefSweepCurve(int coef, int value) const;
  void WriteCoefLinear160(int coef, int value) const;
  void WriteCoefLinear204(int coef, int value) const;
  void WriteCoefConvexCurve(int coef, int value) const;
  void WriteCoefExpCurveA(int coef, int value) const;  // 0 to 64 in 1 dB steps; 60 is 0.5.
  void WriteCoefExpCurveB(int coef, int value) const;  // 21 to 32767
  void WriteCoefExpCurveC(int coef, int value) const;  // 32 to 32764
  void WriteCoefExpCurveD(int coef, int value) const;  // 7, 164 to 32729
  void WriteCoefExpCurveE(int coef, int value) const;  // 100 to 32766
  void WriteCoefFromShiftedTable(int coef, int value) const;
  void WriteCoefRateCurve(int coef, int key) const;  // A carrier at the pitch of a MIDI key.
  void WriteCoefFreqSteps(int coef, int value) const;
  void WriteCoefFeedback(int coef, int value) const;    // 0 to 98; 49 is none.
  void WriteCoefDoubled(int coef, int value) const;     // 0 to 90: a phase offset in steps of 2 degrees.
  void WriteCoefLinear57(int coef, int phase) const;    // 0 to 1151: a phase, in 1152ths of a cycle.
  void WriteCoefReciprocal(int coef, int value) const;  // 0 to 100: a compressor's attack.
  void WriteCoefFromTableA(int coef, int value) const;  // 0 to 24: its gain.
  void WriteCoefFromTableB(int coef, int value) const;  // 0 to 100: its release.
  void WriteCoefFromTableC(int coef, int value) const;  // 0 to 36: its threshold.
  void WriteCoefByteShifted(int coef, int resonance) const;
  void WriteCoefMix(int coef, int resonance, int percent) const;
  void WriteCoefSigned127(int coef, int value, bool negate) const;
  void WriteCoefScaled192(int coef, int value) const { WriteCoef(coef, value * 192); }
  void WriteCoefScaled253(int coef, int value) const { WriteCoef(coef, value * 253); }
  void WriteCoefScaled256(int coef, int value) const { WriteCoef(coef, value * 256); }
  void WriteCoefScaled258(int coef, int value) const { WriteCoef(coef, value * 258); }
  void WriteCoefClamped225(int coef, int value) const;
  void WriteCoefScaled256Capped(int coef, int value) const;
  void WriteRateCoefChoice(int coef, int mains) const;  // 0 for 50 Hz, 1 for 60 Hz.

  // Pairs and sets from one value.
  void WriteCoefLevelPair(int level, int rest, int value) const;
  void WriteCoefPan(int rising, int falling, int value) const;
  void WriteBalancePair(int falling, int rising, int value) const;  // Equal power.
  void WriteLinearBalancePair(int dry, int wet, int value) const;   // 0 to 100; both are full at 50.
  void WriteScaledSet(const CoefList<8>& boundaries, int shuffle) const;

  // First-order filters. Gain steps run from 0 to 30, and 15 is flat.
  void WriteLowPassCutoff18(SectionCoefs coefs, int step) const;            // 200 Hz to 8 kHz; 17 is open.
  void WriteLowPassByType17(SectionCoefs coefs, int type, int step) const;  // Open, low-pass or high-pass.
  void WriteLowPassCutoff33(SectionCoefs coefs, int step) const;            // 16 Hz to 15 kHz; 0 and 32 are open.
  void WriteHighPassCutoff33(SectionCoefs coefs, int step) const;
  void WriteRateTriple(SectionCoefs coefs, int step) const;                   // 0 to 7, ever darker.
  void WriteEqGainA(SectionCoefs coefs, int corner, int step) const;          // High shelf at 2, 4 or 8 kHz.
  void WriteEqGainB(SectionCoefs coefs, int corner, int step) const;          // Low shelf at 200 or 400 Hz.
  void WriteEqGainC(SectionCoefs coefs, int step) const;                      // Low shelf at 400 Hz.
  void WriteEqGainD(SectionCoefs coefs, int step) const;                      // High shelf at 1.5 kHz.
  void WriteFilterRowA(SectionCoefs low, SectionCoefs high, int step) const;  // A crossover at 2 to 8 kHz.
  void WriteFilterRowB(SectionCoefs low, SectionCoefs high, int step) const;  // A crossover at 200 to 800 Hz.

  // A peaking section: band 0 to 16 (200 Hz to 8 kHz), q 0 to 4 (0.5 to 8).
  void WriteFilterSetByRate(const CoefList<8>& coefs, int band, int step, int q) const;

  // Fixed sets and voicings. Where a list holds address words, the writer's source says where.
  void WriteFixedCoefSet6(const CoefList<6>& coefs) const;
  void WriteFixedCoefSet8(const CoefList<8>& coefs, int vowel) const;
  void WriteFixedCoefSet9(const CoefList<9>& coefs) const;
  void WriteFixedCoefSet10Shifted(const CoefList<10>& coefs, int type) const;
  void WriteFixedCoefSet18Neg(const CoefList<19>& coefs) const;
  void WriteFixedCoefSet18Quarter(const CoefList<19>& coefs) const;
  void WriteFixedCoefSet19(const CoefList<19>& coefs) const;
  void WriteFixedCoefSet21(const CoefList<21>& coefs) const;
  void WriteFixedCoefSetByRate(const CoefList<40>& coefs) const;
  void WriteFixedCoefSetWithAddresses(const CoefList<24>& list, int cabinet) const;
  void WriteFilterSetByRate16(const CoefList<38>& list, int speaker) const;
  void WriteFilterTypeSet6(const CoefList<4>& coefs, int type) const;
  void WriteCoefQuad(const CoefList<4>& coefs, int ratio) const;
  void WriteRateCoefPairs(const CoefList<4>& coefs) const;
  void WriteRateRow3(const CoefList<3>& coefs) const;
  void WriteRateRowWithAddresses(const CoefList<6>& list) const;
  void WriteRateCoefWithFlag(const CoefList<2>& coefs, int index) const;
  void WriteRotarySet(const CoefList<17>& list) const;
  void WriteRotarySetB(const CoefList<54>& list) const;
  void WriteRotaryMixRow(const CoefList<6>& coefs, int spread) const;

  // Times.
  void WriteCoefTimeCurve(int coef, int step) const;
  void WriteCoefTimeScaled(int coef, int depth) const;
  void WriteCoefTimeSixths(int coef, int value) const;
  void WriteCoefTime160(int coef, int value) const;
  void WriteAddressTimeCurve(int index, int base, int step) const;
  void WriteDelayTimeAddress(int index, int base, DelayTime time) const;
  void WriteDelayTimeMsAddress(int index, int base, int milliseconds) const;
  void WriteDelayTimeSplit(WideCoef coefs, DelayTime time) const;
  void WriteDelayTimePair(WideCoef whole, WideCoef share, int percent, DelayTime time) const;
  void WriteReverseDelayTime(WideCoef length, WideCoef step, int fade, DelayTime time) const;
  void WriteReciprocalSplitA(WideCoef coefs, int step) const;  // A ramp of 1 ms to 1.04 s.
  void WriteReciprocalSplitB(WideCoef coefs, int step) const;  // A ramp of 20 ms to 1.24 s.

  // The six voices of the ensemble. The first sets their depths, the second their pre-delays.
  void WriteSpreadDelayTimes6(const CoefList<6>& coefs, int depth, int deviation) const;
  void WriteSpreadDepthTimes6(const CoefList<6>& coefs, int delay, int deviation) const;
  void WriteSpreadPanGains12(const CoefList<12>& coefs, int deviation) const;

  // Rates and pitch.
  void WriteLfoRate(WideCoef coefs, int rate) const;
  void WriteLfoRateOrSync(WideCoef coefs, LfoRate rate) const;
  void WriteLfoRateOrSyncHalf(WideCoef coefs, LfoRate rate) const;  // Half as fast when synced.
  void WriteLfoRateCurve101(WideCoef coefs, int speed) const;
  void WriteCoarseFinePair310(WideCoef coefs, int rate) const;
  void WriteRateStepPair(WideCoef coefs, int step) const;  // 0 to 15
  // `pitch` is in steps of 2 cents, and 1800 is no shift; `window` runs from 0 to 4.
  void WritePitchShift(const CoefList<4>& coefs, int pitch, int window) const;

  // Reverb structures.
  void WriteTypeTableSet(const CoefList<52>& list, int character, int variant) const;
  void WriteReverbTypeSet(const CoefList<53>& list, int character) const;
  void WriteTapAddressSet(const CoefList<9>& taps, int source, int time, int character) const;
  void WriteTapPairSet(const CoefList<25>& list, int time) const;  // 0 to 99
  void WriteGainRow24(const CoefList<24>& coefs, int shape) const;
  void WriteScaledAddress(ScaledAddress tap, int size) const;  // 0 to 7
  void WriteAllpassTriple(AllpassCoefs coefs, int gain) const;
  void WriteDiffuserGains4(std::span<const AllpassCoefs, 4> stages, int density) const;
  void WriteDiffuserGains6(std::span<const AllpassCoefs, 6> stages, int density) const;
  void WriteLoopAllpassGains5(std::span<const AllpassCoefs, 5> stages, int time, int diffusion) const;
  void WriteLoopAllpassGains6(std::span<const AllpassCoefs, 6> stages, int time, int diffusion) const;
  // The low-frequency stage's two words, the inverting loop gain, then any number of plain loop gains.
  void WriteDecayCoefSet(std::span<const int> coefs, int time) const;
  void WriteShelfEqA(SectionCoefs coefs, int frequency, int gain) const;  // Highs; gain 0 to 36, and 36 is flat.
  void WriteShelfEqB(SectionCoefs coefs, int frequency, int gain) const;  // Lows.
  void WriteDampingPair(int gain, int pole, int step) const;              // 160 Hz to 12.5 kHz; 20 is open.

 private:
  int DelaySamples(DelayTime time) const;
  void WriteSplitTime(WideCoef coefs, int samples) const;
  void WriteIncrement(WideCoef coefs, unsigned increment) const;
  void WriteTapLayout(std::span<const int, 32> taps, const CoefList<32>& times, bool fromLastDiffuser) const;

  CWMDSPDrv& driver_;
  const DspBlockDesc& block_;
  const int& tempo_;
};

}  // namespace qvl::fx
