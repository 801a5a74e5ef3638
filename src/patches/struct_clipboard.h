#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "uiframework/functors.h"

namespace qvl {

// The menu that copies, pastes and initialises parts of the sound being edited: a tone, a rhythm key, or an effect with
// its type. No bank is touched. All instances share its clipboard. Call with the UI lock held.
class FUtility final : public IZelFunctor {
 public:
  std::string Invoke(const std::string& arguments, CZelModuleInstance& instance) override;

 private:
  struct Slot {
    std::vector<uint8_t> bytes;
    int32_t effectType = 0;
  };

  std::array<std::optional<Slot>, 5> slots_;  // One for all four tones, and one for each other item.
};

}  // namespace qvl
