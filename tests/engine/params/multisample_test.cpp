// The banks of user multisamples, and the parts that load from them.
#include "engine/params/record_loader.h"
#include "support/engine_rig.h"
#include "tables/init_records.h"

namespace qvl::test {
namespace {

using Record = std::vector<uint8_t>;

Record MakeMultisample(const char* name, int key, int wave) {
  Record record(kMultisampleRecordSize);
  InitMultisampleBlock(record.data(), name);
  MultisampleParamTable.SetParamValueAny(kMultisampleKeyBlock.In(record.data(), key), 0, MSMP_KEY_SAMPLE_L, wave);
  return record;
}

TEST(MultisampleTables, CountFromOneAndOnlyTwoAreFitted) {
  EngineRig rig;
  MultisampleTables& tables = rig.context().multisamples;
  Record read(kMultisampleRecordSize);
  for (const auto& [table, number] : {std::pair{2, 0}, {2, 129}, {3, 0}, {0, 1}, {1, 1}, {4, 1}}) {
    EXPECT_EQ(tables.ReadMultisampleRecord(table, read, number), -1) << table << " " << number;
    EXPECT_EQ(tables.WriteMultisampleRecord(table, read, number), -1) << table << " " << number;
  }

  const Record last = MakeMultisample("LAST", 100, 7);
  for (const int table : {MultisampleTables::kUserTable, MultisampleTables::kSecondTable}) {
    EXPECT_EQ(tables.WriteMultisampleRecord(table, last, 128), kMultisampleRecordSize);
    EXPECT_EQ(tables.ReadMultisampleRecord(table, read, 128), kMultisampleRecordSize);
    EXPECT_EQ(read, last);
    tables.ReadMultisampleRecord(table, read, 127);
    EXPECT_NE(read, last);
  }
  EXPECT_TRUE(std::ranges::equal(rig.context().user.Item(RecordKind::kMultisample, 128), last));
}

TEST(MultisampleTables, APartLoadsOneAndAnnouncesItOrIsLeftWithNone) {
  EngineRig rig;
  rig.context().multisamples.WriteMultisampleRecord(MultisampleTables::kSecondTable, MakeMultisample("SINE", 60, 4), 5);
  rig.ClearLogs();
  LoadPartMultisample(rig.context(), sound_mode::kMulti, 3, MultisampleTables::kSecondTable, 5);
  EXPECT_EQ(NameOf(rig.memory().SelectPart(kMultisampleHeadBlock, sound_mode::kMulti, 3)), "SINE        ");
  EXPECT_EQ(rig.memory().SelectPart(kMultisampleKeyBlock, sound_mode::kMulti, 3, 60)[MSMP_KEY_SAMPLE_L], 4);
  EXPECT_EQ(rig.memory().SelectPart(kMultisampleKeyBlock, sound_mode::kMulti, 3, 61)[MSMP_KEY_SAMPLE_L], 0);
  EXPECT_EQ(rig.modeEvents, (std::vector<ModeEvent>{{ModeEventKind::kMultisample, 3, 0, sound_mode::kMulti}}));

  LoadPartMultisample(rig.context(), sound_mode::kMulti, 3, 0, 5);
  EXPECT_EQ(NameOf(rig.memory().SelectPart(kMultisampleHeadBlock, sound_mode::kMulti, 3)), "<<No media>>");
  EXPECT_EQ(rig.memory().SelectPart(kMultisampleKeyBlock, sound_mode::kMulti, 3, 60)[MSMP_KEY_SAMPLE_L], 0);
}

}  // namespace
}  // namespace qvl::test
