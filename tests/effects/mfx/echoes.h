// Finds the copies of an impulse in an effect's output.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/rig.h"

namespace qvl::test {

inline constexpr int kEffectOnly = 100;  // A balance.
inline constexpr int kNoFeedback = 49;
inline constexpr int kNoDamping = 17;
inline constexpr int kQuarterNote = 12;

struct Echo {
  int sample;
  double gain;
};

// The response to an impulse on the inputs that are not 0, scaled to an impulse of 1.
inline StereoSignal Response(MfxRig& rig, double seconds, double left = 1, double right = 1) {
  constexpr float kLevel = 0.25;
  rig.Settle();
  StereoSignal out = rig.Run(Impulse(kLevel * left, seconds), Impulse(kLevel * right, seconds));
  for (float& sample : out.left) sample /= kLevel;
  for (float& sample : out.right) sample /= kLevel;
  return out;
}

// The response holds these echoes, and nothing else above the tails that DC blockers leave.
inline void ExpectEchoes(const Signal& response, const std::vector<Echo>& expected) {
  std::vector<Echo> found;
  for (int i = 0; i < std::ssize(response); ++i) {
    if (std::abs(response[i]) > 0.03) found.push_back({i, response[i]});
  }
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].sample, expected[i].sample) << "echo " << i;
    EXPECT_NEAR(found[i].gain, expected[i].gain, 0.015) << "echo " << i;
  }
}

}  // namespace qvl::test
