/*
 * Checks how controller amounts move an effect's parameters, using a small CMfxRTC subclass that
 * records what is written to it. Post follows the two-step use of the class: take the amounts,
 * then apply them if that was signalled. The last test goes through a whole rack to see when
 * setting a type makes it wait.
 */
#include <gtest/gtest.h>

#include "effects/rig.h"

namespace qvl::test {
namespace {

// Two destinations of range 0 to 127, with bases 100 and 10.
class TwoDestinations final : public fx::CMfxRTC {
 public:
  TwoDestinations() {
    for (int destination : {1, 2}) {
      SetDestinationRange(destination, 0, 127);
      SetDestination(destination, destination == 1 ? 100 : 10);
    }
  }

  void Assign(int control, int destination) {
    SetControlValue(control, destination);
    ApplyControlDestinations();
  }

  bool Post(fx::ControlAmounts amounts) {
    const bool signalled = TakeControlValues(amounts);
    // Applying is tied to the signal, so a test sees a stale `written` if a change goes
    // unreported.
    if (signalled) ApplyControlAmounts();
    return signalled;
  }

  std::array<int, 3> written{};

 private:
  void WriteDestination(int destination, int value) override { written[destination] = value; }
};

TEST(RealtimeControl, ScalesRoundsAddsAndClamps) {
  TwoDestinations type;
  type.Assign(0, 1);
  type.Assign(3, 1);
  // The results fit one step per 256 of amount, a half rounding down: 128 leaves 100 and 129 gives
  // 101. -16384 is -64 steps, and 2580 adds 10, hence 46. Neighbouring rows must differ, since
  // repeated amounts signal nothing.
  const std::pair<fx::ControlAmounts, int> kCases[] = {
      {{-16384, 0, 0, 0}, 36},    {{1, 0, 0, 0}, 100},     {{128, 0, 0, 0}, 100},  {{129, 0, 0, 0}, 101},
      {{-16384, 0, 0, 2580}, 46}, {{32767, 0, 0, 0}, 127}, {{-32767, 0, 0, 0}, 0},
  };
  for (const auto& [amounts, value] : kCases) {
    EXPECT_TRUE(type.Post(amounts));
    EXPECT_EQ(type.written[1], value);
    EXPECT_FALSE(type.Post(amounts));
  }
}

TEST(RealtimeControl, AReassignedControlLetsGoOfItsOldDestination) {
  TwoDestinations type;
  type.Assign(0, 1);
  type.Post({2580, 0, 0, 0});
  type.Assign(0, 2);
  // The old destination returns to its base of 100, and the new one gets 10 + 10.
  EXPECT_EQ(type.written, (std::array{0, 100, 20}));
}

TEST(RealtimeControl, AnUnassignedControlStaysUpToDate) {
  TwoDestinations type;
  // Amounts of an unassigned control are stored without a signal, so a later Assign uses the
  // newest one.
  EXPECT_FALSE(type.Post({-16384, 0, 0, 0}));
  type.Post({0, 0, 0, 0});
  type.Assign(0, 1);
  EXPECT_EQ(type.written[1], 100);

  type.Post({0, -16384, 0, 0});
  type.Assign(1, 1);
  EXPECT_EQ(type.written[1], 36);
  EXPECT_TRUE(type.Post({0, 0, 0, 0}));
  EXPECT_EQ(type.written[1], 100);
}

TEST(TypeChange, OnlyANewTypeMutesAndAnUnknownOneIsTheBypass) {
  MfxRig rig(EMEFX_TYPE_TRE);
  // Counted after construction, which may have waited as well.
  const int waited = rig.blocksWaited();
  rig.Set(EMEFX_TRE_DEPTH, 1);
  EXPECT_EQ(rig.blocksWaited(), waited);

  rig.rack().mfx(0).Apply(200, std::vector<int16_t>(40, 3));
  EXPECT_EQ(rig.blocksWaited(), waited + 16);
  EXPECT_EQ(rig.program(), fx::MfxProgramId::kThru);
  EXPECT_EQ(rig.Run({1.7f, -0.25f}).left[1], -0.25f);
}

}  // namespace
}  // namespace qvl::test
