// The editor's definition file against the engine's tables.
#include <gtest/gtest.h>

#include <map>

#include "support/instrument_rig.h"
#include "tables/automation_table.h"
#include "tables/parameter_paths.h"

namespace qvl {
namespace {

// Four seven-bit digits, the first one highest: Address(0x7F, 0x7F, 0, 0x3D) is 0xFFFC03D.
constexpr int32_t Address(int a, int b, int c, int d) { return a << 21 | b << 14 | c << 7 | d; }

class EditorValues : public test::InstrumentRig {
 protected:
  CZelValue* Find(std::string_view path) { return instance_.context.FindValue(path); }

 private:
  CZelModuleInstance& instance_ = Open();
};

// The conductor knows a changed value's parameters by the addresses that it spans, so no two may share one.
TEST_F(EditorValues, EveryPathNamesAValueAtAnAddressOfItsOwn) {
  std::map<int32_t, CZelRange> ranges;
  int index = 0;
  for (const char* path : allParameterPaths()) {
    const CZelValue* value = Find(path);
    ASSERT_NE(value, nullptr) << path;
    const int32_t address = value->GetAbsoluteRange().begin;
    // The emplace fails on a begin address already in the map, which catches two values that start
    // at the same place.
    ASSERT_TRUE(ranges.emplace(address, value->GetAbsoluteRange()).second) << path;
    // The automation parameters come first in the path list, so a path's position is its
    // automation index; from kAutomationParameterCount on the lookup must find nothing.
    ASSERT_EQ(FindAutomationIndex(address), index < kAutomationParameterCount ? std::optional(index) : std::nullopt)
        << path;
    ++index;
  }
  // The map is sorted by begin address, so comparing neighbours is enough to rule out an overlap.
  // One range may end exactly where the next begins.
  for (auto range = ranges.begin(); std::next(range) != ranges.end(); ++range) {
    ASSERT_LE(range->second.end, std::next(range)->first) << std::hex << range->first;
  }
  EXPECT_EQ(Find("kt.gl.writePatch")->GetAbsoluteRange().begin, Address(0x7F, 0x7F, 0, 0x3D));
  EXPECT_NE(Find("ms.ch[0].cc[120]"), nullptr);
}

TEST_F(EditorValues, DefaultsAreTheInitSoundInWireUnits) {
  // Some numbers carry an offset: masterKeyShift 64 is a shift of 0, and splt is 32768 + 6, not 6.
  const std::pair<const char*, int> cases[] = {
      {"fm.stp.soundMode", 0},        {"fm.stp.revSw", 1},           {"fm.sys.com.masterTune", 1024},
      {"fm.pat.tmt.toneSw[0]", 1},    {"fm.pat.tmt.toneSw[2]", 0},   {"fm.sys.com.masterKeyShift", 64},
      {"fm.mfx.t23.splt", 32768 + 6}, {"fm.mfx.t23.ctrlAssign1", 0}, {"fm.cho.t1.dlyCMsec", 32768 + 600},
      {"fm.rhy.t[87].name[5]", 'T'},  {"kt.gl.writePatch", 1},
  };
  for (const auto& [path, number] : cases) EXPECT_EQ(Find(path)->GetNumber(), number) << path;
  // The name is read at its full twelve characters, the last two being padding.
  EXPECT_EQ(Find("fm.pat.com.patName")->GetString(), "INIT PATCH  ");
}

}  // namespace
}  // namespace qvl
