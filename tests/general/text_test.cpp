/*
 * Pins down how the small text parsers and formatters treat odd, malformed or missing input. The
 * tests share no objects, so each can be read alone. Some parsers add to the caller's output even
 * when they return false, so one variable goes through several calls and its final value shows
 * what each left behind.
 */
#include "general/text.h"

#include <gtest/gtest.h>

#include "general/color.h"
#include "general/files.h"
#include "general/geometry.h"
#include "general/nearest_text.h"
#include "general/numbers.h"
#include "general/profile.h"
#include "general/text_code_table.h"
#include "general/text_out.h"
#include "general/token_list.h"
#include "support/paths.h"

namespace qvl::GT {
namespace {

using Texts = std::vector<std::string>;

TEST(Numbers, FollowCNotationIn32Bits) {
  const std::pair<const char*, int32_t> integers[] = {{"010", 8}, {"0x10", 16},       {" \t-12", -12}, {"12abc", 12},
                                                      {"abc", 0}, {"0xFFFFFFFF", -1}, {"", 0}};
  for (const auto& [text, number] : integers) EXPECT_EQ(ParseInt(text), number) << text;
  for (const auto& [text, number] : {std::pair("0x1.8", 1.5), {"-0x10", -16}, {"2.5e1", 25}}) {
    double read = 0;
    EXPECT_TRUE(ScanDouble(text, read));
    EXPECT_EQ(read, number);
  }
  // Halves round away from zero, and what exceeds 32 bits is clamped.
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(1e12), INT32_MAX);

  std::vector<int32_t> list;
  for (const char* text : {"1,,3", "", "2,"}) EXPECT_FALSE(ParseIntList(text, list)) << text;
  // The 1 was kept from "1,,3" and the 2 from "2,": parsing stops at the empty item, and the list
  // is not cleared between calls.
  EXPECT_EQ(list, (std::vector{1, 2}));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ParseHexBytes("F0  7", bytes));
  EXPECT_FALSE(ParseHexBytes("41G", bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xF0, 7, 0x41}));

  CColor color;
  EXPECT_TRUE(ParseColor("300,010,0x10", color));
  EXPECT_FALSE(ParseColor("1,2", color));
  // Components keep their low 8 bits, 300 - 256 = 44, and 010 is octal. Alpha defaults to 255.
  EXPECT_EQ(color, (CColor{44, 8, 16, 255}));
}

TEST(Text, ListsAndEscapesKeepEveryCharacter) {
  Texts items;
  ParseEscapedStringList(" é , 音 ,, a\\cb,\\e,\\\\\\s,x\\", items);
  // Bare empty items are dropped, while \e stands for a wanted one. \c is a comma, \s a space, and
  // a lone backslash at the end stays.
  EXPECT_EQ(items, (Texts{"é", "音", "a,b", "", "\\ ", "x\\"}));
  // One pass only: the &lt; that results is not decoded again.
  EXPECT_EQ(UnescapeXml("&amp;lt;&gt;"), "&lt;>");
  EXPECT_EQ(ConvertNewlines("a\rb\nc\r\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(FormatString("%600d", 1).size(), 508u);

  CTextOutString sink;
  // The indent stops at zero; a sum of -5 + 2 would leave the lines without one.
  sink.Indent(-5);
  sink.Indent(2);
  sink.Write("a\nb");
  sink.Printf("%d\n", 5);
  EXPECT_EQ(std::string(sink), "  a\n  b5\n");
}

TEST(TokenList, SplitsOutsideQuotes) {
  // Merging joins a run of separators but keeps the empty token at the front. An escaped quote
  // opens nothing, and an unclosed one runs to the end.
  const std::tuple<const char*, bool, Texts> cases[] = {
      {"", false, {""}},
      {"a,,b,", false, {"a", "", "b", ""}},
      {",a,,b", true, {"", "a", "b"}},
      {"\"a,b\",c", false, {"\"a,b\"", "c"}},
      {"a\\\"b,c", false, {"a\\\"b", "c"}},
      {"a,\"b,c\"", false, {"a", "\"b,c\""}},
      {"a,\"b,\\", false, {"a", "\"b,\\"}},
  };
  for (const auto& [text, merge, expected] : cases) {
    const CTokenList list(text, ',', merge);
    Texts tokens;
    for (int i = 0; list.GetToken(i); ++i) tokens.push_back(list.GetToken(i));
    EXPECT_EQ(tokens, expected);
  }
}

TEST(NearestText, FindsNumbersByValueAndWordsWithoutCase) {
  const Texts entries{"100", "Square", "nan", "0", "Saw", "50"};
  // 75 is as far from 50 as from 100, and 50 wins though it is listed later.
  const std::pair<const char*, const char*> cases[] = {{"75", "50"},     {"76 ms", "100"}, {"-3", "0"},
                                                       {"sq", "Square"}, {"NAN", "nan"},   {"zz", "Square"}};
  for (const auto& [typed, meant] : cases) EXPECT_EQ(entries[FindNearestIndex(typed, entries)], meant) << typed;
}

TEST(Settings, KeepAnyTextAndFallBackToDefaults) {
  CIniProfile profile;
  profile.Configure("Morvel Cloud/Tests");
  const std::string text = "音色 \"a\\b\"\nc";
  profile.WriteString("a/b/Name", text);
  profile.WriteInt("Number", -5);
  profile.WriteString("a/Empty", "");
  EXPECT_EQ(profile.ReadString("a/b/Name", ""), text);
  EXPECT_EQ(profile.ReadString("a/Empty", "default"), "");
  EXPECT_EQ(profile.ReadInt("Number", 1), -5);
  // Text that is no number reads as 0; the default is only for a missing key.
  EXPECT_EQ(profile.ReadInt("a/b/Name", 1), 0);
  EXPECT_EQ(profile.ReadInt("a/Missing", -7), -7);
}

TEST(TextCodeTable, SkipsWhatItDoesNotKnow) {
  const std::string path = test::ScratchFolder() + "/texts.dat";
  ReplaceWholeFile(path, "\xEF\xBB\xBF One\t\r\n// comment\r\n\r\na\\nb\r\n日本\r\nUnknown\nTwo\nhalf");
  CTextCodeTable table;
  ASSERT_TRUE(table.Load(path, {{"One", 1}, {"Two", 2}}));
  EXPECT_EQ(table.GetTextByName("One"), "a\nb");
  EXPECT_EQ(table.GetText(1, 1), "日本");
  // Only one language of Two has a text, so the other must be empty for the sum to match.
  EXPECT_EQ(table.GetText(0, 2) + table.GetText(1, 2), "half");
}

}  // namespace
}  // namespace qvl::GT
