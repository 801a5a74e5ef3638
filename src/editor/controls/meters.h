// The output level of one channel, read from the engine at every tick. Reading resets the peak, so a channel can have
// only one meter open at a time.
#pragma once

#include "uiframework/controls/bar_graph.h"
#include "uiframework/controls/display.h"

namespace qvl {

// A bar over 60 dB, with a soft edge at its moving end.
class CBarGraphControl final : public CZelBarGraphControl {
 public:
  static constexpr std::string_view kTypeName = "barGraphX";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnTimer() override;
  void UpdateFromValues() override;

 private:
  int32_t decay_ = 0;  // Tenths of a second for a fall over the whole scale; 0 falls at once.
  int32_t channel_ = 0;
  int32_t fade_ = 0;  // Pixels.
  int32_t held_ = 0;  // Thousandths of a step.
};

// A needle on a linear scale: one state of the pictorial bitmap for each position.
class CNeedleMeterControl final : public CZelDisplayControl {
 public:
  static constexpr std::string_view kTypeName = "needleMeter";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool OnTimer() override;
  void UpdateFromValues() override;

 private:
  int32_t decay_ = 0;
  int32_t channel_ = 0;
  int32_t held_ = 0;
};

}  // namespace qvl
