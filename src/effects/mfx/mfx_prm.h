// The base of the multi-effect types. motion/trepan_types.cpp is a short example.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "effects/control/effect_prm.h"
#include "effects/mfx/program_ids.h"

namespace qvl::fx {

inline constexpr int kMfxControlCount = 4;

// -32767 to 32767 moves a destination down or up by its whole range.
using ControlAmounts = std::array<int16_t, kMfxControlCount>;

// Realtime control: four controls, each assigned to one of a type's destinations, add to that destination's base value.
// Used under the domain lock. Amounts arrive, and are mostly applied, on the audio thread.
class CMfxRTC {
 public:
  static constexpr int kMaxDestination = 8;  // They count from 1; 0 is none.

  // Returns whether ApplyControlAmounts() has something to write.
  bool TakeControlValues(const ControlAmounts& amounts);
  void ApplyControlAmounts();

 protected:
  ~CMfxRTC() = default;

  // Writes a destination's value, controls included. This may be the audio thread: it neither waits nor allocates.
  virtual void WriteDestination(int /*destination*/, int /*value*/) {}

  void SetDestinationRange(int destination, int minimum, int maximum);
  // Sets the base value, and writes the destination.
  void SetDestination(int destination, int value);
  void ApplyDestination(int destination);
  int Compute(int destination) const;

  void SetControlValue(int control, int destination);
  void ApplyControlDestinations();

 private:
  struct Destination {
    int minimum = 0, maximum = 0, base = 0;
  };
  struct Control {
    int requestedDest = 0, dest = 0, offset = 0, amount = 0, appliedAmount = 0;
  };

  void ApplyControl(Control& control);
  int ControlOffset(const Control& control) const;

  std::array<Control, kMfxControlCount> controls_;
  std::array<Destination, kMaxDestination + 1> destinations_;
};

struct MfxSite {
  const EffectBinding& binding;
  int type;
};

// A type's value list is its four control assigns, and then its parameters.
class CMfxPrm : public EffectPrm, public CMfxRTC {
 public:
  explicit CMfxPrm(const MfxSite& site) : CMfxPrm(site, site.type) {}
  // For a class that serves several types with one list of parameters, and uses the names of the type `namedAfter`.
  CMfxPrm(const MfxSite& site, int namedAfter);

  void StoreValues(ValueList values) final;
  void CommitValues() final;

 protected:
  void SelectProgram(MfxProgramId id) const { EffectPrm::SelectProgram(static_cast<int>(id)); }

  // For Setup(): the parameter is the destination's base value, and gives it its range.
  void BindDestination(int destination, int param);
  // For ApplyChanges(): writes a bound destination if its parameter, or one of those that go out with it, has changed.
  void UpdateDestination(int destination, auto... companions) {
    if (Changed(boundParams_[destination]) || (Changed(companions) || ...)) RefreshDestination(destination);
  }
  // Writes a bound destination from its parameter, whether changed or not.
  void RefreshDestination(int destination) { SetDestination(destination, Value(boundParams_[destination])); }

  int ParamRangeMin(int param) const;
  int ParamRangeMax(int param) const;
  int type() const { return type_; }

 private:
  const int type_;
  std::array<int, kMaxDestination + 1> boundParams_{};
};

// A destination of range 0 to 1 that acts each time it rises.
class EdgeTrigger {
 public:
  bool Rose(int value) { return std::exchange(last_, value) == 0 && value == 1; }

 private:
  int last_ = 0;
};

}  // namespace qvl::fx
