/*
 * Connects the parameters of the three gliding delays to the words of their programs. Each Setup
 * begins with SetupGlide, which selects the program and holds the glide off, and then wires the
 * remaining parameters. ApplyChanges afterwards lets the base class apply them and turns the glide
 * on. The tap words in taps_ are what the shared methods loop over.
 */
#include <span>

#include "effects/mfx/delay/glide.h"
#include "effects/mfx/wired_prm.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::glide {
namespace {

// The taps jump to their first time. Only once the program has had a block to take it do they begin to glide.
class GlidePrm : public WiredPrm {
 protected:
  using Taps = std::span<const TimeGlide::Coefs>;

  // The span does not own the words, so they must outlive the object. The constants at namespace
  // scope do.
  GlidePrm(const MfxSite& site, Taps taps) : WiredPrm(site), taps_(taps) {}

  // Must come first in Setup: the glide has to be off before any time is written, or the taps
  // would slide to their first time. One acceleration step goes to the rate word of each tap.
  void SetupGlide(MfxProgramId program, int accelerationParam) {
    SelectProgram(program);
    SetGliding(false);
    Wire(accelerationParam, [this](int step) {
      for (const TimeGlide::Coefs& tap : taps_) dsp().WriteRateStepPair(tap.rate, step);
    });
  }

  // The same time for all taps.
  void ControlTime(SyncedParams params, int limit) {
    // The callback receives the time in milliseconds and reads the sync and note settings afresh,
    // so the three always go out together with the line's limit.
    ControlSynced(params, [this, params, limit](int milliseconds) {
      const DelayTime time = {Value(params.sync), milliseconds, Value(params.note), limit};
      for (const TimeGlide::Coefs& tap : taps_) dsp().WriteDelayTimeSplit(tap.time, time);
    });
  }

 private:
  // The base class goes first, so that the values are written while the glide is still off. Later
  // calls repeat the wait and write the same switch again.
  void ApplyChanges() final {
    WiredPrm::ApplyChanges();
    SetGliding(true);
  }

  void SetGliding(bool on) const {
    timing().WaitDspSettle(1);
    for (const TimeGlide::Coefs& tap : taps_) dsp().WriteCoefSwitch(tap.on, on);
  }

  const Taps taps_;
};

class CMfxTMDLYPrm final : public GlidePrm {
 public:
  // A single set of words is passed as a span of length one.
  explicit CMfxTMDLYPrm(const MfxSite& site) : GlidePrm(site, {&tmdly::kTime, 1}) {}

  void Setup() override {
    using namespace tmdly;
    SetupGlide(MfxProgramId::kTmdly, EMEFX_TMDLY_ACCEL);
    ControlTime(SyncedAt(EMEFX_TMDLY_DLY_SYNC), kLongLineMs);
    ControlFeedback(EMEFX_TMDLY_FBK, kDelayFeedback);
    WireDamping(EMEFX_TMDLY_HF_DAMP, SectionAt(kFilters));
    ControlPan(EMEFX_TMDLY_PAN, kPan);
    WireOutput(EMEFX_TMDLY_EQ_LO, kDelayMix, kOutputEq);
  }
};

class CMfxSTTMDLYPrm final : public GlidePrm {
 public:
  explicit CMfxSTTMDLYPrm(const MfxSite& site) : GlidePrm(site, sttmdly::kTimes) {}

  void Setup() override {
    using namespace sttmdly;
    SetupGlide(MfxProgramId::kSttmdly, EMEFX_STTMDLY_ACCEL);
    // Two lines share the region, so each gets half of the long line's time: 1300 ms instead of
    // 2600.
    ControlTime(SyncedAt(EMEFX_STTMDLY_DLY_SYNC), kShortLineMs);
    ControlFeedback(EMEFX_STTMDLY_FBK, kDelayFeedback);
    WireDamping(EMEFX_STTMDLY_HF_DAMP, SectionAt(kFilters.left));
    WireDamping(EMEFX_STTMDLY_HF_DAMP, SectionAt(kFilters.right));
    WireOutput(EMEFX_STTMDLY_EQ_LO, kDelayMix, kOutputEq);
  }
};

class CMfxSFDLYPrm final : public GlidePrm {
 public:
  explicit CMfxSFDLYPrm(const MfxSite& site) : GlidePrm(site, sfdly::kTimes) {}

  void Setup() override {
    using namespace sfdly;
    SetupGlide(MfxProgramId::kSfdly, EMEFX_SFDLY_ACCEL);
    // Tap B's time depends on both the delay time and the shuffle, so a change to either rewrites
    // both taps.
    ControlSynced(SyncedAt(EMEFX_SFDLY_DLY_SYNC), [this](int) { WriteTimes(); });
    Control(EMEFX_SFDLY_SHUFFLE, [this](int) { WriteTimes(); });
    ControlFeedback(EMEFX_SFDLY_FBK, kDelayFeedback);
    WireDamping(EMEFX_SFDLY_HF_DAMP, SectionAt(kFilters));
    WirePan(EMEFX_SFDLY_PAN_A, kOutputA.pan);
    WirePan(EMEFX_SFDLY_PAN_B, kOutputB.pan);
    WireLevel(EMEFX_SFDLY_LEVEL_A, {kOutputA.level});
    WireLevel(EMEFX_SFDLY_LEVEL_B, {kOutputB.level});
    WireOutput(EMEFX_SFDLY_EQ_LO, kDelayMix, kOutputEq);
  }

 private:
  enum Destination { kToTime = 1, kToShuffle };

  // Both values are fetched with Compute, not taken from the callback, because each callback
  // brings just one of them.
  void WriteTimes() const {
    const DelayTime time = {Value(EMEFX_SFDLY_DLY_SYNC), Compute(kToTime), Value(EMEFX_SFDLY_DLY_NOTE), kLongLineMs};
    dsp().WriteDelayTimePair(sfdly::kTimes[0].time, sfdly::kTimes[1].time, Compute(kToShuffle), time);
  }
};

}  // namespace

void AddTypes(MfxRegistry& registry) {
  registry.AddType<CMfxSFDLYPrm>(EMEFX_TYPE_SFDLY);
  registry.AddType<CMfxSTTMDLYPrm>(EMEFX_TYPE_STTMDLY);
  registry.AddType<CMfxTMDLYPrm>(EMEFX_TYPE_TMDLY);
}

}  // namespace qvl::fx::glide
