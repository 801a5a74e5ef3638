// The banks of user multisamples, and the parts that load from them.
#include "engine/params/multisample_edit.h"
#include "engine/params/record_loader.h"
#include "support/engine_rig.h"
#include "tables/init_records.h"

namespace qvl::test {
namespace {

using Record = std::vector<uint8_t>;

// Builds a complete record in which one key alone has a left wave; the other keys keep what the
// initialisation gave them, so a test can tell a hit on the right key from one beside it.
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
  // The first three pairs name a usable table with a number outside 1 to 128. The last three use a
  // valid number with a table that is not fitted. Reading and writing both refuse with -1.
  for (const auto& [table, number] : {std::pair{2, 0}, {2, 129}, {3, 0}, {0, 1}, {1, 1}, {4, 1}}) {
    EXPECT_EQ(tables.ReadMultisampleRecord(table, read, number), -1) << table << " " << number;
    EXPECT_EQ(tables.WriteMultisampleRecord(table, read, number), -1) << table << " " << number;
  }

  const Record last = MakeMultisample("LAST", 100, 7);
  for (const int table : {MultisampleTables::kUserTable, MultisampleTables::kSecondTable}) {
    EXPECT_EQ(tables.WriteMultisampleRecord(table, last, 128), kMultisampleRecordSize);
    EXPECT_EQ(tables.ReadMultisampleRecord(table, read, 128), kMultisampleRecordSize);
    EXPECT_EQ(read, last);
    // The neighbouring number must still differ, which shows that 128 was not stored one place too
    // low.
    tables.ReadMultisampleRecord(table, read, 127);
    EXPECT_NE(read, last);
  }
  // The user table is a view of the user memory, where the same record is found under the same
  // number, also counted from one.
  EXPECT_TRUE(std::ranges::equal(rig.context().user.Item(RecordKind::kMultisample, 128), last));
}

TEST(MultisampleTables, APartLoadsOneAndAnnouncesItOrIsLeftWithNone) {
  EngineRig rig;
  rig.context().multisamples.WriteMultisampleRecord(MultisampleTables::kSecondTable, MakeMultisample("SINE", 60, 4), 5);
  // Clears what the table write may have logged, so that the one event expected below comes from
  // the load.
  rig.ClearLogs();
  LoadPartMultisample(rig.context(), sound_mode::kMulti, 3, MultisampleTables::kSecondTable, 5);
  EXPECT_EQ(NameOf(rig.memory().SelectPart(kMultisampleHeadBlock, sound_mode::kMulti, 3)), "SINE        ");
  EXPECT_EQ(rig.memory().SelectPart(kMultisampleKeyBlock, sound_mode::kMulti, 3, 60)[MSMP_KEY_SAMPLE_L], 4);
  EXPECT_EQ(rig.memory().SelectPart(kMultisampleKeyBlock, sound_mode::kMulti, 3, 61)[MSMP_KEY_SAMPLE_L], 0);
  EXPECT_EQ(rig.modeEvents, (std::vector<ModeEvent>{{ModeEventKind::kMultisample, 3, 0, sound_mode::kMulti}}));

  // Table 0 is not fitted. The part does not keep its earlier multisample: its name changes to the
  // notice and its keys go back to wave 0.
  LoadPartMultisample(rig.context(), sound_mode::kMulti, 3, 0, 5);
  EXPECT_EQ(NameOf(rig.memory().SelectPart(kMultisampleHeadBlock, sound_mode::kMulti, 3)), "<<No media>>");
  EXPECT_EQ(rig.memory().SelectPart(kMultisampleKeyBlock, sound_mode::kMulti, 3, 60)[MSMP_KEY_SAMPLE_L], 0);
}

// A key's entry on the wire: the wave set, then the left and right waves, in four nibbles each.
std::vector<uint8_t> KeyBytes(int set, int left, int right) {
  std::vector<uint8_t> bytes;
  for (const int value : {set, left, right}) {
    // The highest nibble goes first: 300 is 0x012C and becomes 0, 1, 2, 12. The three values make
    // twelve bytes.
    for (const int shift : {12, 8, 4, 0}) bytes.push_back(static_cast<uint8_t>(value >> shift & 0xF));
  }
  return bytes;
}

// Starts every test with the same multisample under number 5 in both tables, loaded by part 0 from
// the user table and by part 1 from the second. An edit that went by the number alone would reach
// the wrong table or part and be noticed.
struct MultisampleEdits : testing::Test {
  MultisampleEdits() {
    for (const int table : {kUser, kSecond}) tables().WriteMultisampleRecord(table, MakeMultisample("SINE", 60, 4), 5);
    LoadPartMultisample(rig.context(), sound_mode::kPerformance, 0, kUser, 5);
    LoadPartMultisample(rig.context(), sound_mode::kPerformance, 1, kSecond, 5);
    rig.ClearLogs();
  }

  MultisampleTables& tables() { return rig.context().multisamples; }
  // Reads a fresh copy from the table, so an edit shows here only after it has been written back.
  // PartWave looks at the part's own loaded copy instead, which can lag behind the table.
  int TableWave(int table, int number, int key) {
    Record record(kMultisampleRecordSize);
    tables().ReadMultisampleRecord(table, record, number);
    return MultisampleParamTable.GetParamValueAny(kMultisampleKeyBlock.In(record.data(), key), MSMP_KEY_SAMPLE_L, 0);
  }
  int PartWave(int part, int key) {
    return rig.memory().SelectPart(kMultisampleKeyBlock, sound_mode::kPerformance, part, key)[MSMP_KEY_SAMPLE_L];
  }
  // Replaces the key's whole entry: wave set 1, the given left wave and right wave 0.
  void PutKey(MultisampleEdit& edit, int left) { edit.PutBytes(kMultisampleKeyBlock.first, KeyBytes(1, left, 0)); }

  static constexpr int kUser = MultisampleTables::kUserTable, kSecond = MultisampleTables::kSecondTable;
  EngineRig rig;
};

// The edit goes to the table and to the part that plays that multisample, not to one of the same number elsewhere.
TEST_F(MultisampleEdits, ACommitWritesBackHandsItToItsPartsAndTellsWhatChanged) {
  MultisampleEdit key(rig.context(), kUser, 5, 60);
  PutKey(key, 300);
  EXPECT_EQ(key.block()[MSMP_KEY_SAMPLE_L], 300);
  // The edit shows the new wave at once, while the table keeps 4 until the commit.
  EXPECT_EQ(TableWave(kUser, 5, 60), 4);
  key.Commit();
  EXPECT_EQ(TableWave(kUser, 5, 60), 300);
  EXPECT_EQ(PartWave(0, 60), 300);
  EXPECT_EQ(PartWave(1, 60), 4);
  EXPECT_TRUE(tables().IsEdited(kUser, 5));
  EXPECT_FALSE(tables().IsEdited(kSecond, 5));

  // Without a key the edit covers the whole multisample, and its commit is announced as a record
  // with key 0 instead of as a key.
  MultisampleEdit whole(rig.context(), kSecond, 5);
  // Three bytes replace the first three letters and leave the fourth, so SINE becomes SAWE.
  whole.PutBytes(MSMP_NAME1, std::vector<uint8_t>{'S', 'A', 'W'});
  whole.Commit();
  EXPECT_EQ(NameOf(rig.memory().SelectPart(kMultisampleHeadBlock, sound_mode::kPerformance, 1)), "SAWE        ");
  EXPECT_EQ(rig.paramEvents, (std::vector<ParamEvent>{{ParamEventKind::kMultisampleKey, kUser, 5, 60},
                                                      {ParamEventKind::kMultisampleRecord, kSecond, 5, 0}}));
}

// An open puts away the edit before it, and an edit that another has overtaken opens its multisample again. Neither
// loses a change, and only a commit announces one.
TEST_F(MultisampleEdits, AnotherOpenWritesBackTheUnsavedEditAndAnOvertakenOneOpensAgain) {
  MultisampleEdit first(rig.context(), kUser, 5, 60);
  PutKey(first, 300);
  // Opening number 6 writes the 300 back to number 5 and marks that as edited, but the part still
  // plays 4, because handing the change to parts is left to the commit.
  MultisampleEdit second(rig.context(), kUser, 6, 60);
  EXPECT_EQ(TableWave(kUser, 5, 60), 300);
  EXPECT_TRUE(tables().IsEdited(kUser, 5));
  EXPECT_EQ(PartWave(0, 60), 4);

  PutKey(second, 301);
  // The first edit was overtaken, so it opens number 5 again. That in turn puts the 301 of the
  // second edit away in the table.
  PutKey(first, 302);
  // The 301 is already in the table, so this commit does not disturb the other edit: its 302 is
  // still unsaved and number 5 reads 300 until its own commit.
  second.Commit();
  EXPECT_EQ(TableWave(kUser, 6, 60), 301);
  EXPECT_EQ(TableWave(kUser, 5, 60), 300);
  first.Commit();
  EXPECT_EQ(TableWave(kUser, 5, 60), 302);
  EXPECT_EQ(PartWave(0, 60), 302);
  // One event for each commit; the write-backs caused by opening added none.
  EXPECT_EQ(rig.paramEvents.size(), 2u);
}

TEST_F(MultisampleEdits, AMultisampleThatIsNotThereTakesNothingAndAnnouncesNothing) {
  for (const auto& [table, number] : {std::pair{kUser, 0}, {kUser, 129}, {0, 5}}) {
    MultisampleEdit edit(rig.context(), table, number, 60);
    EXPECT_FALSE(edit.block()) << table << " " << number;
    // With no block behind the edit, no bytes are taken, and the commit that follows is harmless
    // and posts no event.
    EXPECT_EQ(edit.PutBytes(kMultisampleKeyBlock.first, KeyBytes(1, 300, 0)), 0);
    edit.Commit();
    EXPECT_FALSE(ReadMultisampleBlock(rig.context(), table, number));
  }
  EXPECT_TRUE(rig.paramEvents.empty());
}

// Requests see the table, and so an edit only once it has been written back.
TEST_F(MultisampleEdits, ReadsShowTheTableUntilTheEditIsWrittenBack) {
  EXPECT_EQ(ReadMultisampleBlock(rig.context(), kUser, 5, 60)[MSMP_KEY_SAMPLE_L], 4);
  MultisampleEdit edit(rig.context(), kUser, 5, 60);
  PutKey(edit, 300);
  EXPECT_EQ(ReadMultisampleBlock(rig.context(), kUser, 5, 60)[MSMP_KEY_SAMPLE_L], 4);
  edit.Commit();
  EXPECT_EQ(ReadMultisampleBlock(rig.context(), kUser, 5, 60)[MSMP_KEY_SAMPLE_L], 300);
  EXPECT_EQ(ReadMultisampleBlock(rig.context(), kSecond, 5, 60)[MSMP_KEY_SAMPLE_L], 4);
  // Without a key the read returns the head block, which holds the name padded to twelve
  // characters.
  EXPECT_EQ(NameOf(ReadMultisampleBlock(rig.context(), kUser, 5)), "SINE        ");
}

}  // namespace
}  // namespace qvl::test
