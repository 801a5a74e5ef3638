/*
 * Runs a table of connections, each of which joins a parameter to a writer. The Wire and Control
 * methods fill it during Setup(), and changes, tempo, clock and destinations then walk it. A
 * parameter with a destination goes through RefreshDestination(), and its writer is called from
 * WriteDestination(); the others call their writer directly.
 */
#include "effects/mfx/wired_prm.h"

#include <algorithm>
#include <utility>

namespace qvl::fx {

void WiredPrm::TempoChanged() {
  for (const Connection& connection : connections_) {
    if (connection.synced && IsSynced(*connection.synced)) Write(connection);
  }
}

void WiredPrm::SyncTick() {
  for (const Connection& connection : connections_) {
    // Only ControlRate() sets `align`, and by then `synced` is set, so the dereference is valid.
    if (connection.align) SyncLfo(*connection.synced, *connection.align);
  }
}

bool WiredPrm::FollowsClock() const {
  // Synced times do not count here. They have no `align`, so SyncTick() does nothing for them.
  return std::ranges::any_of(
      connections_, [this](const Connection& connection) { return connection.align && IsSynced(*connection.synced); });
}

void WiredPrm::ApplyChanges() {
  const auto changed = [this](int param) { return Changed(param); };
  for (const Connection& connection : connections_) {
    // A companion, such as a sync switch or a note value, alters what the writer produces even
    // when the main parameter stays the same.
    if (changed(connection.param) || std::ranges::any_of(connection.companions, changed)) Write(connection);
  }
}

void WiredPrm::Write(const Connection& connection) {
  if (connection.destination != 0) {
    RefreshDestination(connection.destination);
  } else {
    connection.write(Value(connection.param));
  }
}

void WiredPrm::WriteDestination(int destination, int value) {
  const auto found = std::ranges::find(connections_, destination, &Connection::destination);
  if (found != connections_.end()) found->write(value);
}

// Works on the newest connection, so call it straight after adding one. The count is raised before
// use: the first destination is 1, and 0 is left to mean none.
void WiredPrm::MakeLastADestination() {
  Connection& connection = connections_.back();
  connection.destination = ++destinationCount_;
  BindDestination(connection.destination, connection.param);
}

void WiredPrm::Connect(int param, Writer write, Numbers companions) {
  connections_.push_back({param, {companions.begin(), companions.end()}, std::move(write)});
}

void WiredPrm::WireWords(int param, WordWriter curve, Numbers coefs) {
  // The numbers are copied because an initializer_list does not own its elements, and the writer
  // runs long after this call. There is room for eight.
  Wire(param, [this, curve, words = boost::container::static_vector<int, 8>(coefs.begin(), coefs.end())](int value) {
    for (int coef : words) (dsp().*curve)(coef, value);
  });
}

void WiredPrm::ControlWord(int param, WordWriter curve, int coef) {
  WireWords(param, curve, {coef});
  MakeLastADestination();
}

void WiredPrm::WirePolarity(int param, int coef) {
  Wire(param, [this, coef](int inverted) { dsp().WriteCoefPolarity(coef, inverted == 1); });
}

void WiredPrm::WirePan(int param, SideCoefs coefs) {
  Wire(param, [this, coefs](int pan) { dsp().WriteBalancePair(coefs.left, coefs.right, pan); });
}

void WiredPrm::WireDamping(int param, SectionCoefs coefs) {
  Wire(param, [this, coefs](int step) { dsp().WriteLowPassCutoff18(coefs, step); });
}

void WiredPrm::WireTime(SyncedParams params, DelayTapPair taps) {
  // The closure owns its copy of the taps, and `mutable` lets Write() change it.
  WireSynced(params, [this, params, taps](int milliseconds) mutable {
    taps.Write(dsp(), Value(params.sync), milliseconds, Value(params.note));
  });
}

void WiredPrm::WireListener(int param, SpatialCoefs coefs) {
  Wire(param, [this, coefs](int headphones) {
    for (ListenerSwitch side : coefs) dsp().WriteCoefSwitchPair(side.headphones, side.loudspeakers, headphones != 0);
  });
}

void WiredPrm::WireEq(int lowParam, EqCoefs channel) {
  // The writer ignores its value, as ApplyEq() gets the parameter numbers instead. The high gain
  // is a companion so that a change of either gain runs it.
  Wire(lowParam, [this, lowParam, channel](int) { ApplyEq(lowParam, lowParam + 1, {channel}); }, {lowParam + 1});
}

void WiredPrm::WireEq(int lowParam, StereoEqCoefs eq) {
  WireEq(lowParam, eq.left);
  WireEq(lowParam, eq.right);
}

void WiredPrm::ControlPan(int param, SideCoefs coefs) {
  WirePan(param, coefs);
  MakeLastADestination();
}

void WiredPrm::ControlBalance(int param, MixCoefs coefs) {
  Control(param, [this, coefs](int balance) { dsp().WriteLinearBalancePair(coefs.dry, coefs.wet, balance); });
}

void WiredPrm::ControlRate(SyncedParams params, LfoCoefs lfo, RateWriter write) {
  ControlSynced(params, [this, params, lfo, write](int rate) { (dsp().*write)(lfo.rate, Rate(params, rate)); });
  // The connection just added is still the last one. Setting `align` is what makes SyncTick() and
  // FollowsClock() include it.
  connections_.back().align = lfo.align;
}

void WiredPrm::ControlStepRate(SyncedParams params, LfoCoefs clock) {
  ControlRate(params, clock, &CDspBlockAccess::WriteLfoRateOrSyncHalf);
}

void WiredPrm::WireOutput(int lowParam, MixCoefs mix, StereoEqCoefs eq) {
  // The order of the parameters is fixed: with lowParam at 20, the gains are 20 and 21, the
  // balance 22 and the level 23.
  WireEq(lowParam, eq);
  ControlBalance(lowParam + 2, mix);
  WireLevel(lowParam + 3, {eq.left.level, eq.right.level});
}

}  // namespace qvl::fx
