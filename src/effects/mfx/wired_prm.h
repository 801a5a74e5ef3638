#pragma once

#include <boost/container/static_vector.hpp>
#include <initializer_list>
#include <memory_resource>
#include <optional>
#include <utility>
#include <vector>

#include "effects/dsp/slot_storage.h"
#include "effects/mfx/mfx_prm.h"
#include "effects/mfx/spatial_coefs.h"

namespace qvl::fx {

// The base of the types that say once, in Setup(), where each parameter leads. Changes, controls, the tempo and the
// clock then follow those wires.
//
// Wire...() connects a parameter. Control...() also makes it the next destination: the first such call gives
// destination 1. Their writers, and those of synced times, may run on the audio thread, and so must not wait.
class WiredPrm : public CMfxPrm {
 public:
  using CMfxPrm::CMfxPrm;

  void TempoChanged() final;
  void SyncTick() final;
  bool FollowsClock() const final;

 protected:
  using WordWriter = void (CDspBlockAccess::*)(int coef, int value) const;
  using RateWriter = void (CDspBlockAccess::*)(WideCoef coefs, LfoRate rate) const;
  using Numbers = std::initializer_list<int>;

  // The writer, a callable that takes the value, runs when the parameter changes, or one of its companions does.
  template <typename Write>
  void Wire(int param, Write write, Numbers companions = {}) {
    Connect(param, {storage(), std::move(write)}, companions);
  }
  template <typename Write>
  void Control(int param, Write write, Numbers companions = {}) {
    Wire(param, std::move(write), companions);
    MakeLastADestination();
  }

  // The writer is handed the free value, and also runs when the tempo changes under a synced one.
  template <typename Write>
  void WireSynced(SyncedParams params, Write write) {
    Wire(params.value, std::move(write), {params.sync, params.note});
    connections_.back().synced = params;
  }
  template <typename Write>
  void ControlSynced(SyncedParams params, Write write) {
    WireSynced(params, std::move(write));
    MakeLastADestination();
  }

  // The same value through one curve into each of the words.
  void WireWords(int param, WordWriter curve, Numbers coefs);
  void ControlWord(int param, WordWriter curve, int coef);

  void WireLevel(int param, Numbers coefs) { WireWords(param, &CDspBlockAccess::WriteCoefLevel, coefs); }
  void WirePolarity(int param, int coef);
  void WirePan(int param, SideCoefs coefs);
  void WireDamping(int param, SectionCoefs coefs);
  void WireTime(SyncedParams params, DelayTapPair taps);
  void WireListener(int param, SpatialCoefs coefs);
  // The high gain is the parameter after the low one.
  void WireEq(int lowParam, EqCoefs channel);
  void WireEq(int lowParam, StereoEqCoefs eq);

  void ControlLevel(int param, int coef) { ControlWord(param, &CDspBlockAccess::WriteCoefLevel, coef); }
  void ControlFeedback(int param, int coef) { ControlWord(param, &CDspBlockAccess::WriteCoefFeedback, coef); }
  void ControlPan(int param, SideCoefs coefs);
  void ControlBalance(int param, MixCoefs coefs);
  // While the rate is synced, the clock aligns the LFO.
  void ControlRate(SyncedParams params, LfoCoefs lfo, RateWriter write = &CDspBlockAccess::WriteLfoRateOrSync);
  void ControlStepRate(SyncedParams params, LfoCoefs clock);

  // The four parameters that end most types: low gain, high gain, balance (a destination) and level.
  void WireOutput(int lowParam, MixCoefs mix, StereoEqCoefs eq);

  void ApplyChanges() override;

 private:
  // Made in Setup(), so kept in the object's storage with the rest of the wiring.
  using Writer = StoredFunction;

  struct Connection {
    int param;
    boost::container::static_vector<int, 4> companions;
    Writer write;
    int destination = 0;
    std::optional<SyncedParams> synced{};
    std::optional<AlignCoefs> align{};
  };

  void Connect(int param, Writer write, Numbers companions);
  void MakeLastADestination();
  void Write(const Connection& connection);
  void WriteDestination(int destination, int value) final;

  std::pmr::vector<Connection> connections_{&storage()};
  int destinationCount_ = 0;
};

}  // namespace qvl::fx
