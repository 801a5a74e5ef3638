// A drum map: what each key of an HB drum set plays. Parts that use the same map share one slot. Domain lock held.
#pragma once

#include <array>
#include <cstdint>

#include "tables/units.h"

namespace qvl {

class HbPartSlot {
 public:
  static constexpr int kSize = 1292;

  HbPartSlot() { Load(0); }

  // Replaces the map, edits included, by a built-in set.
  void Load(int drumSet);

  // The HB tone of a key, or kNoHbTone.
  int ToneOf(int key) const;

  // `param` is one of the HBD_KEY_ parameters.
  ParamValue Get(int param, int key) const;
  void Set(int param, int key, ParamValue value);

  uint8_t* data() { return map_.data(); }
  const uint8_t* data() const { return map_.data(); }

 private:
  std::array<uint8_t, kSize> map_{};
};

}  // namespace qvl
