// What a multi-effect program holds from the moment it is built, before its set-up writes a word. A set-up that waits
// a block between two writes lets the program run on these words, so they are part of the sound.
#include <gtest/gtest.h>

#include <vector>

#include "effects/dsp/dsp_memory.h"
#include "effects/mfx/registry.h"

namespace qvl::test {
namespace {

using enum fx::MfxProgramId;
using fx::kUnity;
using fx::Q15;

// Words of one program that start alike: the values are taken in turn, and again from the first for the right channel.
struct Row {
  fx::MfxProgramId program;
  std::vector<int> words;
  std::vector<double> values;
};

const Row kRows[] = {
    {kBoost, {197, 249}, {0.5}},  // The band of six poles.
    {kBoost, {198, 199, 250, 251}, {0}},
    {kEh, {162, 161, 163, 184, 183, 185}, {Q15(21856), Q15(-21856), Q15(10944)}},
    {kEh, {176, 175, 177, 198, 197, 199}, {Q15(11553), Q15(11553), Q15(9661)}},
    {kEhscfd, {166, 165, 167, 189, 188, 190}, {Q15(21856), Q15(-21856), Q15(10944)}},
    {kEhscfd, {178, 177, 179, 201, 200, 202}, {Q15(11553), Q15(11553), Q15(9661)}},
    {kLfcomp, {249, 250, 251, 272, 273, 274}, {Q15(256), Q15(256), Q15(4096)}},
    {kLfcomp, {252, 253, 254, 255, 256, 275, 276, 277, 278, 279}, {-1, -1, -1, -1, 0.125}},
    {kLfnoiz, {254, 255, 256, 272, 273, 274}, {Q15(256), Q15(256), Q15(4096)}},
    {kLfnoiz, {257, 258, 259, 260, 261, 275, 276, 277, 278, 279}, {-1, -1, -1, -1, 0.125}},
    {kLfnoiz, {164, 178, 179, 200, 236}, {Q15(1188), 0, 0.5, Q15(844), 0.5}},
    {kPhono, {223, 306}, {Q15(9130), Q15(32512)}},
    {kRadio, {156, 157, 158, 174, 175, 176}, {Q15(256), Q15(256), Q15(4096)}},
    {kRadio, {159, 160, 161, 162, 163, 177, 178, 179, 180, 181}, {-1, -1, -1, -1, 0.125}},
    {kRadio, {234, 235, 242, 243}, {0.5, Q15(5936), Q15(-11888), Q15(14860)}},
    {kStepfil, {212, 215, 216, 217, 225, 228, 229, 230, 238, 241, 242, 243}, {0}},  // Sections closed
    {kStepfil, {264, 267, 268, 269, 277, 280, 281, 282, 290, 293, 294, 295}, {0}},
    {kStepfil, {246, 247, 245, 298, 299, 297}, {0, 0, 0.5}},
    {kSupfil, {233, 236, 237, 238, 246, 249, 250, 251, 259, 262, 263, 264}, {0}},
    {kSupfil, {285, 288, 289, 290, 298, 301, 302, 303, 311, 314, 315, 316}, {0}},
    {kSupfil, {267, 268, 266, 319, 320, 318}, {0, 0, 0.5}},
    {kSymreso2, {259, 260, 270, 271}, {kUnity}},
    {kTelfil, {215, 216, 214, 258, 259, 257, 318, 319, 317, 361, 362, 360}, {0, 0.5, 0}},
    {kWah, {157, 156, 158, 160, 159, 161}, {0.70710678, -0.70710678, 0.41421356}},
    {kWah, {194, 196, 199, 209, 211, 214}, {kUnity, kUnity, -0.1}},
    {kWah, {245, 246, 248, 258, 259, 261}, {0.00390625, 0.99609375, Q15(21845)}},
};

TEST(MfxProgram, HoldsItsInitialWordsUntilTheSetupWritesThem) {
  static fx::DspMemory memory;
  const fx::ProgramSite site{memory, fx::BlockOf(fx::EffectUnit::kMfx0)};
  for (const Row& row : kRows) {
    const std::unique_ptr<fx::DspProgram> program =
        fx::FindMfxProgram(static_cast<int>(row.program))(*std::pmr::new_delete_resource(), site);
    for (size_t i = 0; i < row.words.size(); ++i) {
      const int word = row.words[i];
      ASSERT_TRUE(program->HasCoef(word)) << static_cast<int>(row.program) << " c" << word;
      EXPECT_EQ(program->coef(word), row.values[i % row.values.size()])
          << static_cast<int>(row.program) << " c" << word;
    }
  }
}

}  // namespace
}  // namespace qvl::test
