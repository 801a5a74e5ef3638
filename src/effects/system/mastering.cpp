// The mastering slot's programs and its one parameter object.
#include "effects/dsp/compressor_cell.h"
#include "effects/dsp/modulators.h"
#include "effects/system/band_splitter.h"
#include "effects/system/system_programs.h"
#include "effects/system/system_types.h"

namespace qvl::fx {
namespace {

constexpr int kBands = BandSplitter::kBandCount;
constexpr int kSmoothingRate = 1285;
constexpr std::array<SplitterCoefs, 2> kSplitters = {SplitterAt(1250), SplitterAt(1267)};

// One channel's look-ahead delay.
struct Lane {
  // start is the lane's place in the delay memory, and tap is the index of the address word that
  // says where to read it.
  int start, tap;
};

struct BandCoefs {
  CompressorCoefs cell;
  int level, on;
  std::array<Lane, 2> lanes;
};

constexpr BandCoefs BandAt(int band) {
  // Each band has two lanes of 512 words. Band 1 gets lanes 2 and 3, which start 1024 and 1536
  // words into the region and have taps 223 and 224; its level word is 1287 and its switch word
  // 1296.
  const auto lane = [](int index) { return Lane{kMasteringRegion + 512 * index, 221 + index}; };
  return {CompressorAt(1308, 35 * band), 1284 + 3 * band, 1293 + 3 * band, {lane(2 * band), lane(2 * band + 1)}};
}

// Passes its input as it is, not even saturated.
class CMasOff final : public DspProgram {
 public:
  using DspProgram::DspProgram;

  void Process(SlotBuffers& io) override { std::ranges::copy(io.in, io.out.begin()); }
};

class CompressorBand {
 public:
  CompressorBand(TrqDspSim& dsp, const BandCoefs& coefs)
      : dsp_(dsp),
        lanes_(coefs.lanes),
        level_(dsp, coefs.level, 0.25, kSmoothingRate),
        on_(dsp, coefs.on, 0.5, kSmoothingRate),
        cell_(dsp, coefs.cell) {
    // The look-ahead is 44 samples until an address is written. A tap has to stay less than 512
    // words past its start, or it would read the next lane.
    for (Lane lane : lanes_) dsp.BindAddress(lane.tap, lane.start + 44);
  }

  Stereo Run(Stereo x) {
    const Stereo delayed = {dsp_.ReadTap(lanes_[0].tap), dsp_.ReadTap(lanes_[1].tap)};
    dsp_.WriteDelay(lanes_[0].start, x.left);
    dsp_.WriteDelay(lanes_[1].start, x.right);
    // The cell gets the undelayed input, 8 times as large, ahead of the audio it scales. The
    // switch starts at 0.5, which doubled is unity. It is smoothed, so a band fades in and out,
    // and the cell keeps running while the band is muted.
    return cell_.Run(8 * x, delayed, level_.FollowNow()) * (2 * on_.FollowNow());
  }

 private:
  TrqDspSim& dsp_;
  const std::array<Lane, 2> lanes_;
  Smoother level_;
  Smoother on_;
  CompressorCell cell_;
};

// A three-band compressor. A band that is switched off is muted.
class CDSP_mas_mltcp final : public StereoProgram<CDSP_mas_mltcp> {
 public:
  using StereoProgram::StereoProgram;

  Stereo Tick(Stereo in) {
    // Both channels are split before any band runs, because a band compresses left and right in
    // one cell.
    const auto left = left_.Run(in.left);
    const auto right = right_.Run(in.right);
    Stereo out;
    // Double addition rounds, so the order of the sum, from the high band down, is part of the
    // exact result.
    for (int band = kBands - 1; band >= 0; --band) out = out + bands_[band].Run({left[band], right[band]});
    return out;
  }

 private:
  BandSplitter left_{*this, kSplitters[0]};
  BandSplitter right_{*this, kSplitters[1]};
  std::array<CompressorBand, kBands> bands_ = {{{*this, BandAt(0)}, {*this, BandAt(1)}, {*this, BandAt(2)}}};
};

// It writes the compressor's words, but selects the bypass: in this instrument the mastering leaves the sound alone.
class CMasMLTCPPrm final : public EffectPrm {
 public:
  explicit CMasMLTCPPrm(const EffectBinding& binding) : EffectPrm(binding, 0) {}

  // FindMasteringProgram() answers this id with CMasOff, which reads no words, so what
  // ApplyChanges() writes is not heard.
  void Setup() override { SelectProgram(kMasteringOffId); }

 private:
  // The value list: five for each band, and then the others.
  enum BandParam { kAttack, kRelease, kThreshold, kRatio, kGain, kBandParamCount };
  // With three bands of five values, the splits are at 15 and 16, the switches at 17 to 19 and the
  // look-ahead at 20. These are places in the value list, so an entry put in the middle would
  // shift those after it.
  enum Param {
    kLowerSplit = kBands * kBandParamCount,
    kUpperSplit,
    kFirstBandSwitch,
    kLookAhead = kFirstBandSwitch + kBands
  };

  void ApplyChanges() override {
    // Band 2, for example, reads its values at 10 to 14 and its switch at 19.
    for (int band = 0; band < kBands; ++band) ApplyBand(BandAt(band), band * kBandParamCount, kFirstBandSwitch + band);
    for (const SplitterCoefs& channel : kSplitters) {
      if (Changed(kLowerSplit)) dsp().WriteFilterRowB(channel.belowLower, channel.aboveLower, Value(kLowerSplit));
      if (Changed(kUpperSplit)) dsp().WriteFilterRowA(channel.belowUpper, channel.aboveUpper, Value(kUpperSplit));
    }
  }

  void ApplyBand(const BandCoefs& coefs, int first, int bandSwitch) {
    if (Changed(first + kAttack)) dsp().WriteCoefReciprocal(coefs.cell.attack, Value(first + kAttack));
    if (Changed(first + kRelease)) dsp().WriteCoefFromTableB(coefs.cell.release, Value(first + kRelease));
    if (Changed(first + kThreshold)) dsp().WriteCoefFromTableC(coefs.cell.threshold, Value(first + kThreshold));
    if (Changed(first + kRatio)) dsp().WriteCoefQuad(coefs.cell.curve, Value(first + kRatio));
    if (Changed(first + kGain)) dsp().WriteCoefFromTableA(coefs.level, Value(first + kGain));
    // Only a value of exactly 1 switches the band on.
    if (Changed(bandSwitch)) dsp().WriteCoefSwitch(coefs.on, Value(bandSwitch) == 1);
    // One look-ahead value serves all the bands, and each band moves its own two taps. The
    // question is asked again for every band, so Changed() has to give the same answer throughout
    // the pass.
    if (Changed(kLookAhead)) {
      for (Lane lane : coefs.lanes) dsp().WriteDelayTimeMsAddress(lane.tap, lane.start, Value(kLookAhead));
    }
  }
};

}  // namespace

// Every id but kMultibandId gets the bypass, so an unknown one still lets the sound through.
ProgramFactory FindMasteringProgram(int id) {
  return id == kMultibandId ? MakeProgram<CDSP_mas_mltcp> : MakeProgram<CMasOff>;
}

// The slot has one parameter object, whatever type is asked for.
std::unique_ptr<EffectPrm> CreateMasteringPrm(const EffectBinding& binding, int /*type*/) {
  return BuildPrm<CMasMLTCPPrm>(binding);
}

}  // namespace qvl::fx
