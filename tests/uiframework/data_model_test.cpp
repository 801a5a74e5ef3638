// From definition text to structs and values, and the ways in which they change.
#include <gtest/gtest.h>

#include "general/profile.h"
#include "platform/clock.h"
#include "support/ui_rig.h"
#include "uiframework/definitions/expression.h"
#include "uiframework/framework.h"
#include "uiframework/functors.h"

namespace qvl::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Root struct r holds three leaves, r.t[0] to r.t[2]. Address bytes carry seven bits, so 01 00 00
// 00 is 0x200000, 01 00 is offset 128 and 02 00 is 256. The empty address puts r.t[1] directly
// behind the ten bytes of r.t[0]. The struct-mac names a type that is not defined, so loading
// works only if that tag is passed over. In the number table, a comma separates entries and a bar
// separates numbers that share one entry.
constexpr char kModel[] = R"(<?xml version="1.0"?><script><!-- a > b -->
  <numberTable><name>steps</name><table>0|1,20|30</table></numberTable>
  <midiStruct><name>ms</name></midiStruct>
  <struct-mac><type>skipped</type></struct-mac>
  <struct-win><type>top</type></struct-win>
  <structType><type>top</type><name>r</name><address>01 00 00 00</address>
    <struct><type>leaf</type><id>t</id><at>01 00</at><at></at><at>02 00</at></struct>
  </structType>
  <structType><type>leaf</type><name>$id</name><address>$at</address>
    <value><name>a</name><range>-64S,63S</range><default>0S</default></value>
    <value><name>wide</name><type>int2x7</type><range>-8192,8191</range><default>-1</default></value>
    <value><name>n</name><type>int2x4</type><range>0,255</range><default>0xA5</default></value>
    <value><name>text</name><type>stringNx4</type><size>04</size><default>A</default></value>
    <value><name>step</name><numberTableRef>steps</numberTableRef><default>30</default></value>
  </structType></script>)";

class DataModel : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui.Load(kModel, "")); }

  CZelModuleContext& Context() { return ui.Instance().context; }
  // Returns a copy, so a test can keep it and compare after a change. The path must name an
  // existing struct.
  Bytes BytesOf(const char* path) {
    const auto data = Context().FindStruct(path)->GetData();
    return {data.begin(), data.end()};
  }

  UiRig ui;
};

TEST_F(DataModel, LaysOutArraysAndEncodesEveryKindOfValue) {
  // Signed 0 is stored as 64, and -1 as two groups of seven bits. 0xA5 and the characters are
  // split into half bytes: A is 4, 1 and the space that fills up the text is 2, 0.
  EXPECT_EQ(BytesOf("r.t[2]"), (Bytes{64, 0x7F, 0x7F, 0x0A, 0x05, 4, 1, 2, 0, 30}));
  EXPECT_EQ(ui.Value("r.t[1].wide").GetAbsoluteRange().begin, 0x200000 + 128 + 10 + 1);
  EXPECT_EQ(ui.Value("r.t[2].a").GetAbsoluteRange().begin, 0x200000 + 256);
  EXPECT_EQ(ui.Number("r.t[0].wide"), -1);
  EXPECT_EQ(Context().FindValue("r.t[3].a"), nullptr);

  CZelValue& step = ui.Value("r.t[0].step");
  EXPECT_EQ(step.GetIndex(), 1);
  // The index is limited to the last entry, 1. That entry is 20|30: the default 30 was recognised
  // as index 1, but setting the index writes its first number, 20.
  step.SetIndex(1000);
  // Four half bytes hold two characters, so xyz is cut to xy: 7, 8, 7, 9.
  ui.Value("r.t[0].text").SetStringBytes("xyz");
  // 300 is 2 * 128 + 44, hence the bytes 0x02 and 0x2C.
  ui.Set("r.t[0].wide", 300);
  EXPECT_EQ(BytesOf("r.t[0]"), (Bytes{64, 0x02, 0x2C, 0x0A, 0x05, 7, 8, 7, 9, 20}));
}

TEST_F(DataModel, WrongDefinitionsAreRefusedWithTheirReason) {
  // Each row swaps one piece of the good model for a bad one and names the complaint expected in
  // the log. The size 02 09, for example, is 265 bytes, while r.t[2] starts at 256 and ends at
  // 266, one byte too far.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"</script>", "</panel>", "Unknown tag. : /panel"},
      {"<type>top</type></struct-win>", "<type>x</type></struct-win>", "Unable to find struct type definition. : x"},
      {"$id", "$other", "Unable to resolve macros."},
      {"-64S,63S", "0,127 ", "Value range is invalid. : a : 0,127 "},
      {"0xA5", "256", "Value default is out of range [0,255]. : n : 256"},
      {"<default>A<", "<default>ABC<", "Value default is too long."},
      {"int2x7", "custom", "Value type is unknown."},
      {"<name>step</name>", "<name>step</name><hue>1</hue>", "unknown tags. :  : hue, "},
      {"<name>r</name>", "<name>r</name><size>02 09</size>", "Struct address range exceeds parent struct's one."},
      {"20|30", "20|x", "Number table has invalid element."},
  };
  for (const auto& [good, bad, message] : cases) {
    EXPECT_FALSE(ui.Load(GT::ReplaceAll(kModel, good, bad), "")) << bad;
    EXPECT_NE(ui.log.find(message), std::string::npos) << ui.log.c_str();
  }
  EXPECT_FALSE(CZelFramework::Instance().ReadDefinitionFile("missing/Script.xml"));
}

TEST_F(DataModel, InstancesAreIndependentEvenWhenOneFails) {
  CZelFramework& framework = CZelFramework::Instance();
  CZelModuleInstance* other = framework.CreateInstance();
  other->context.FindValue("r.t[0].step")->SetIndex(0);
  // Reading succeeds although the type is unknown, because types are looked up when an instance is
  // created. That creation then fails and must leave the existing instance as it was.
  ASSERT_TRUE(framework.ReadDefinitions("<struct><type>unknown</type></struct>"));
  EXPECT_EQ(framework.CreateInstance(), nullptr);
  EXPECT_EQ(ui.Value("r.t[0].step").GetIndex(), 1);
}

TEST_F(DataModel, ExpressionsComputeAndFollowTheirIndexes) {
  // Operators follow their operands. Division truncates towards zero, division by zero gives 0,
  // and a leading 0 means octal, so 010 + 0x10 is 24. A smaller-than sign counts only in its
  // escaped form. No result comes from leftover or absent operands, from text values or from an
  // unclosed index.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"-7,2,/", -3},         {"-7,2,%", -1},      {"010,0x10,+", 24},
      {"3,5,&lt;", 1},        {"0,10,20,?", 20},   {"25,10,0,@clip", 10},
      {"1,0,/", 0},           {"r.t[0].a,~", -65}, {"-2147483648,-1,/", INT32_MIN},
      {"r.t[1,1,+].n", 0xA5}, {"1,2", {}},         {"+", {}},
      {"3,5,<", {}},          {"r.t[0].text", {}}, {"r.t[0.a", {}},
  };
  for (const auto& [text, result] : cases) {
    CZelValueReferences references;
    EXPECT_EQ(CZelExpression(text).Bind(Context(), references), result) << text;
  }

  // The index is itself an expression: with a at 66 it is 66 - 64 = 2, so the reference leads to
  // r.t[2].n. Only the value inside the index is a dependency, not the target.
  CZelValueReference reference("r.t[r.t[0].a,64,-].n");
  ui.Set("r.t[0].a", 66);
  ASSERT_TRUE(reference.Resolve(Context()));
  EXPECT_EQ(reference.GetValue(), &ui.Value("r.t[2].n"));
  EXPECT_EQ(reference.GetDependencies(), std::vector{&ui.Value("r.t[0].a")});
}

TEST_F(DataModel, VetoStopsEditsAndLoadsButNotMidiInput) {
  // Returning true from OnSetNumbers refuses the change.
  struct : IZelBufferHandler {
    bool OnSetNumbers(std::span<const CZelNumberChange>) override { return true; }
  } veto;
  const Bytes before = BytesOf("r.t[0]");
  Context().GetHandlers().Add(veto);
  Context().SetNumber(ui.Value("r.t[0].a"), 1, true);
  // The result tells whether the size fits the struct's ten bytes, not whether the bytes were
  // taken: the veto leaves them unchanged even when it is true.
  EXPECT_TRUE(Context().LoadStructBytes(*Context().FindStruct("r.t[0]"), Bytes(10)));
  EXPECT_FALSE(Context().LoadStructBytes(*Context().FindStruct("r.t[0]"), Bytes(9)));
  EXPECT_EQ(BytesOf("r.t[0]"), before);
  EXPECT_TRUE(ui.edits.empty() && Context().GetChanges().empty());

  // Offset 128 + 9 is the last byte of r.t[0], so the three bytes spread over two structs: step
  // becomes 1, a of r.t[1] becomes 2 and the upper half of its wide becomes 3. Three values
  // change, and the veto does not stop them.
  EXPECT_TRUE(Context().GetRootStructs()[0]->ReceiveDt1(0x200000 + 128 + 9, Bytes{1, 2, 3}));
  EXPECT_EQ(ui.Number("r.t[1].a"), 2);
  EXPECT_EQ(Context().GetChanges().size(), 3u);
  // The handler is a local that dies before the rig does, so it has to be taken out first.
  Context().GetHandlers().Remove(veto);
}

TEST_F(DataModel, MidiStructPairsItsControllers) {
  CZelMidiStruct& midi = *Context().GetMidiStructs()[0];
  // Controller 39 is the fine half of controller 7. The coarse half arriving afterwards clears it,
  // so 100 * 128 = 12800 remains and the 9 is gone.
  midi.ReceiveChannelMessage(0xB3, 39, 9);
  midi.ReceiveChannelMessage(0xB3, 7, 100);
  EXPECT_EQ(ui.Number("ms.ch[3].cc2[7]"), 12800);
  // A note-off is stored as its velocity made negative. The next message names a key beyond 127,
  // which must not disturb key 60.
  midi.ReceiveChannelMessage(0x83, 60, 64);
  midi.ReceiveChannelMessage(0x93, 200, 1);
  EXPECT_EQ(ui.Value("ms.ch[3].note").GetData()[60], -64);
  // 0xF8 belongs to no channel, so it is turned away.
  EXPECT_FALSE(midi.ReceiveChannelMessage(0xF8, 0, 0));
}

TEST_F(DataModel, StoredValuesReachTheNextInstanceClamped) {
  // Entries are a path, a 0 and a number. The path gone has no value in the model, and 999 is
  // above the range of n.
  GT::GetIniProfile().WriteString("BufferObject/Value", "2,gone,0,1,r.t[1].n,0,999");
  ui.Set("r.t[0].a", 5);
  ASSERT_TRUE(CZelModuleContext::StoreValue(ui.Value("r.t[0].a")));
  ASSERT_TRUE(ui.Load(kModel, ""));
  EXPECT_EQ(ui.Number("r.t[0].a"), 5);
  EXPECT_EQ(ui.Number("r.t[1].n"), 255);
  // Storing dropped the entry without a value and added the new one. The stored 999 stays as
  // written; it is limited to 255 only on its way into the value.
  EXPECT_EQ(GT::GetIniProfile().ReadString("BufferObject/Value", ""), "2,r.t[1].n,0,999,r.t[0].a,0,5");
}

TEST_F(DataModel, DeferredCallsSurviveTheClocksWrapAndDieWithTheirInstance) {
  // Static, because the registry is a singleton that outlives this test.
  static struct : IZelFunctor {
    std::string Invoke(const std::string& arguments, CZelModuleInstance&) override { return calls += arguments; }
    std::string calls;
  } functor;
  CZelFunctorRegistry& registry = CZelFunctorRegistry::Instance();
  registry.Register("Note", functor);
  // Both starts lie 16 ms before a wrap, the first where the sign bit flips and the second where
  // the count returns to 0, so a call due after 100 ms falls beyond it.
  for (const uint32_t start : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
    functor.calls.clear();
    // The unsigned difference leads to the start from wherever the clock stands now.
    FakeDesktop::AdvanceClock(static_cast<int>(start - platform::TickCount()));
    CZelModuleInstance* other = CZelFramework::Instance().CreateInstance();
    registry.Call("Note", "late", 100, ui.Instance());
    registry.Call("Note", "orphan", 0, *other);
    // The orphan call is already due, but it must vanish with its instance before anything runs.
    CZelFramework::Instance().DestroyInstance(other);
    // The calls are run at 0, 60, 120 and 180 ms. The one due at 100 shows up at 120, and the last
    // round proves that it does not run twice.
    for (const char* expected : {"", "", "late", "late"}) {
      registry.RunDueCalls();
      EXPECT_EQ(functor.calls, expected);
      FakeDesktop::AdvanceClock(60);
    }
  }
}

}  // namespace
}  // namespace qvl::test
